// Icons as pixmaps at any pixel size, kept in memory (Qt's pixmap cache) and
// as PNG files in "share/imagecache" below the data directory, so that an SVG
// is rendered once per size and installation.
//
// A cache file is named after the resource and the size:
// ":/images/radio_on.svg" at 31 x 31 is "-_images_radio_on[31x31].png". It is
// written through "<name>~" and moved into place only when complete; a file
// that does not load is rendered and written again. The folder carries the
// stamp of the build (version and the compiled-in images): under another
// stamp the cached files are removed at start-up, so a changed icon is
// rendered afresh. GUI thread only.
#pragma once

#include <QDir>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <string>

namespace ImageCache {

// The widgets' entry points; the name is a resource path such as
// ":/images/okay.svg" (const char*: Latin-1). Both levels as switched.
QPixmap clGetPixmap(const char* pcName, const QSize& clSize);
QPixmap clGetPixmap(const QString& clName, const QSize& clSize);
// With explicit flags: bSave writes rendered SVGs to the folder, bMemory
// looks up and stores in memory.
QPixmap clGetPixmap(const char* pcName, const QSize& clSize, bool bSave, bool bMemory);
QPixmap clGetPixmap(const QString& clName, const QSize& clSize, bool bSave, bool bMemory);
// The core: memory, then the cache file, then render (SVG) or load and
// stretch (any other image, never written). An empty name or an empty size
// gives a null pixmap and stores nothing.
QPixmap clGetPixmap(const QDir& clFolder, const QString& clName, const QSize& clSize, bool bSave, bool bMemory);

// The folder's absolute path, "/" and the cache name of the image at that size.
QString clGetCacheFileName(const QDir& clFolder, const QString& clName, const QSize& clSize);
// Makes sure the cache file exists (for style sheets that name it in url())
// and puts its path into rclPath; false, rclPath unchanged, when there is
// none (only SVGs produce one).
bool bGetCachedImageFile(const QString& clName, const QSize& clSize, QString& rclPath);

std::string clGetCacheDirectory();
// Start-up step (runs during static initialisation; tests call it again
// after pointing the board root elsewhere): sets and creates the folder and
// clears it of cache files made by another build. Returns true.
bool bInitCacheDirectory();

void vSetSaveToDisk(bool bSave);
void vSetUseMemoryCache(bool bMemory);

} // namespace ImageCache

// An SVG (name ending in "svg", any case) rendered at the size on a
// transparent background, without caching; null for any other name.
QPixmap clRenderSvgPixmap(const QString& clName, const QSize& clSize);
// Any image at exactly the size (an SVG rendered, others stretched without
// keeping the aspect ratio), without caching; null for an empty name.
QPixmap clLoadPixmap(const QString& clName, const QSize& clSize);
