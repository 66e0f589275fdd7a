// The overlays' sounds on the kit's sound player, until the shell plays them:
// popups and queries 1 -> warning tone (4), 2 -> error tone (5),
// 3 -> information tone (6); wait messages 1 -> 5, 2 -> 4, 3 -> 6. Any other
// value plays nothing and answers true.
#pragma once

#include "guikit/PopupMessage.h"
#include "guikit/PopupQuery.h"
#include "guikit/WaitMessage.h"

bool bPlayPopupSound(CPopupMessage::EPopupMessageSounds eSound);
bool bPlayPopupSound(CPopupQuery::EPopupQuerySounds eSound);
void vPlayWaitMessageSound(CWaitMessage::EWaitMessageSounds eSound);
