/*
 * Each function asks the image cache for one resource SVG at size kind 16 on every call and keeps
 * no pixmap here.
 */
#include "guikit/MessageIcons.h"

#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"

QPixmap clWarningIcon()
{
    return ImageCache::clGetPixmap(":/images/msg_warning.svg", GuiHelpers::clGetScaledSize(16));
}

QPixmap clErrorIcon()
{
    return ImageCache::clGetPixmap(":/images/msg_error.svg", GuiHelpers::clGetScaledSize(16));
}

QPixmap clInformationIcon()
{
    return ImageCache::clGetPixmap(":/images/msg_information.svg", GuiHelpers::clGetScaledSize(16));
}
