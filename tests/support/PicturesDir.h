// Test helper: the folder where a test program keeps the pictures it draws,
// build/<tree>/pictures/<folder> as its CMake file names it in
// ORVANE_PICTURES_DIR (./pictures without it), created.
#pragma once

#include <QDir>
#include <QString>

#include <cstdlib>

namespace TestSupport {

inline QString clPicturesDir()
{
    const char* pc = std::getenv("ORVANE_PICTURES_DIR");
    const QString clDir = pc != nullptr ? QString::fromLocal8Bit(pc) : QDir::currentPath() + QStringLiteral("/pictures");
    QDir().mkpath(clDir);
    return clDir;
}

} // namespace TestSupport
