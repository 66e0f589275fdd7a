// The icons of the popup messages: warning, error and information at kind 16
// (50 x 50 scaled), through the image cache.
#pragma once

#include <QPixmap>

QPixmap clWarningIcon();
QPixmap clErrorIcon();
QPixmap clInformationIcon();
