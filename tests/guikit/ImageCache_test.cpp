// The image cache: names, the memory and disk levels, the loaders, files cut
// short and the build stamp of the folder.
#include "guikit/ImageCache.h"

#include "core/FileStuff.h"
#include "devices/KSFamily.h"

#include "BoardRoot.h"
#include "KitTestApp.h"
#include "Process.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmapCache>

#include <iostream>
#include <unistd.h>

namespace {

// The picture most tests here ask for, with the colour of its middle. The tests request pixmaps
// and then look at three things: the centre colour shows which picture came back,
// QPixmap::cacheKey() shows whether two answers share one pixmap, and the folder listing shows
// what reached the disk. To test one cache level they switch off the other or remove its content,
// since either could supply the answer.
const char* const PC_RADIO = ":/images/radio_on.svg";
const QColor CL_RADIO_DOT(0x1f, 0x4f, 0xbf);

// Reads the pixel at half width and height, (15, 15) for a 31 x 31 picture. A null pixmap has no
// such pixel and gives an invalid colour, so comparisons with a real colour fail.
QColor clCentre(const QPixmap& clPixmap)
{
    const QImage clImage = clPixmap.toImage();
    return clImage.pixelColor(clImage.width() / 2, clImage.height() / 2);
}

// Lists hidden and system files too, so that a stray file cannot go unnoticed, and sorts by name
// so that tests can compare whole lists. Directories are left out and need a check of their own.
QStringList aclCacheFolder()
{
    return QDir(QString::fromStdString(ImageCache::clGetCacheDirectory()))
        .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The cache files only (the stamp is not one).
QStringList aclCacheFiles()
{
    QStringList acl = aclCacheFolder();
    acl.removeAll(QStringLiteral("build.stamp"));
    return acl;
}

QString clFolderPath(const QString& clFile)
{
    return QString::fromStdString(ImageCache::clGetCacheDirectory()) + QLatin1Char('/') + clFile;
}

// Writes a plain one-coloured picture under a name of the test's choice, to stand in for a file
// the cache wrote itself.
void vWritePng(const QString& clPath, const QSize& clSize, const QColor& clColour)
{
    QImage clImage(clSize, QImage::Format_ARGB32);
    clImage.fill(clColour);
    ASSERT_TRUE(clImage.save(clPath, "png"));
}

// Each test in a fresh board root, with the start-up step run there.
class CImageCache : public testing::Test {
protected:
    void SetUp() override
    {
        // QPixmapCache belongs to the whole process. Without clearing it, a pixmap from an earlier
        // test could answer and neither rendering nor disk would be exercised.
        QPixmapCache::clear();
        ASSERT_TRUE(ImageCache::bInitCacheDirectory());
    }
    void TearDown() override
    {
        // Both switches are global and some tests turn them off, so they go back on here even when
        // a test stopped early at a failed assertion.
        ImageCache::vSetSaveToDisk(true);
        ImageCache::vSetUseMemoryCache(true);
    }
    // Being a member, the board root exists before SetUp() creates the cache folder and is still
    // there during TearDown().
    TestSupport::CBoardRoot m_clRoot;
};

TEST_F(CImageCache, FolderBelowTheDataDirectory)
{
    EXPECT_EQ(ImageCache::clGetCacheDirectory(), FileStuff::clJoinPath(KSFamily::clGetDataDirectory(), "share", "imagecache"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(ImageCache::clGetCacheDirectory())).isDir());
}

// In the resource name ':' becomes '-' and '/' becomes '_', a lower-case ".svg" is dropped, and
// the size is added in brackets before ".png". Any other ending stays in the name, which is why
// ".SVG" and ".png" show up in front of the bracket.
TEST_F(CImageCache, FileNameOfResourceAndSize)
{
    const QDir clFolder(QStringLiteral("/x/imagecache"));
    const struct {
        const char* pcName;
        QSize clSize;
        const char* pcFile;
    } astCases[] = {
        {":/images/radio_on.svg", QSize(31, 31), "/x/imagecache/-_images_radio_on[31x31].png"},
        {":/images/trash.svg", QSize(70, 35), "/x/imagecache/-_images_trash[70x35].png"},
        {":/test/Radio_On.SVG", QSize(8, 8), "/x/imagecache/-_test_Radio_On.SVG[8x8].png"}, // case-sensitive
        {":/QVga/sowvan_splash.png", QSize(2, 1), "/x/imagecache/-_QVga_sowvan_splash.png[2x1].png"},
        {":/images/%1.svg", QSize(1, 1), "/x/imagecache/-_images_%1[1x1].png"},
    };
    for (const auto& st : astCases)
        EXPECT_EQ(ImageCache::clGetCacheFileName(clFolder, QString::fromLatin1(st.pcName), st.clSize),
                  QLatin1String(st.pcFile));
}

// The first request renders the picture and stores it in memory and on disk. Deleting the file
// before the second request leaves memory as the one level that can answer, and the equal
// cacheKey() shows that it is the same pixmap rather than a second rendering.
TEST_F(CImageCache, RendersOnceAndAnswersFromMemory)
{
    const QPixmap clFirst = ImageCache::clGetPixmap(PC_RADIO, QSize(31, 31));
    ASSERT_FALSE(clFirst.isNull());
    EXPECT_EQ(clFirst.size(), QSize(31, 31));
    EXPECT_EQ(clCentre(clFirst), CL_RADIO_DOT);
    EXPECT_EQ(clFirst.toImage().pixelColor(0, 0).alpha(), 0); // transparent corner
    ASSERT_EQ(aclCacheFiles(), QStringList{QStringLiteral("-_images_radio_on[31x31].png")});

    // The second ask does not touch the disk.
    ASSERT_TRUE(QFile::remove(clFolderPath(QStringLiteral("-_images_radio_on[31x31].png"))));
    const QPixmap clSecond = ImageCache::clGetPixmap(QString::fromLatin1(PC_RADIO), QSize(31, 31));
    EXPECT_EQ(clSecond.cacheKey(), clFirst.cacheKey());
    // The deleted file has not come back, so an answer from memory does not write the disk level
    // again.
    EXPECT_TRUE(aclCacheFiles().isEmpty());
}

// The size is part of the cache name, so two sizes of one picture do not overwrite each other. The
// upper-case ending counts as SVG for rendering although it stays in the file name.
TEST_F(CImageCache, OneFilePerSizeAndUpperCaseSvgRendered)
{
    ImageCache::clGetPixmap(":/images/trash.svg", QSize(35, 35));
    ImageCache::clGetPixmap(":/images/trash.svg", QSize(70, 70));
    const QPixmap clUpper = ImageCache::clGetPixmap(":/test/Radio_On.SVG", QSize(31, 31));
    EXPECT_EQ(clCentre(clUpper), CL_RADIO_DOT);
    EXPECT_EQ(aclCacheFiles(), (QStringList{QStringLiteral("-_images_trash[35x35].png"),
                                            QStringLiteral("-_images_trash[70x70].png"),
                                            QStringLiteral("-_test_Radio_On.SVG[31x31].png")}));
    const QImage clFile(clFolderPath(QStringLiteral("-_images_trash[70x70].png")), "png");
    EXPECT_EQ(clFile.size(), QSize(70, 70));
    // The transparent parts of a picture have to survive the trip through the file.
    EXPECT_TRUE(clFile.hasAlphaChannel());
}

// Runs only as the second process of the next test: prints what it gets.
TEST(ImageCacheChild, PrintsCachedPixel)
{
    // In an ordinary run the variable is not set and the test skips. It does not use the fixture,
    // because a board root of its own would hide the folder its parent filled.
    if (qEnvironmentVariableIsEmpty("ORVANE_CACHE_CHILD"))
        GTEST_SKIP() << "the second process of SecondProcessLoadsTheFileAndRendersNothing";
    const QPixmap clPixmap = ImageCache::clGetPixmap(PC_RADIO, QSize(31, 31));
    // The closing " end" lets the parent wait for the complete line rather than for a part of it,
    // and std::endl flushes it into the pipe at once.
    std::cout << "pixel=" << clCentre(clPixmap).name().toStdString() << " end" << std::endl;
}

// A new process starts with empty memory, so its answer comes from the disk or from a new
// rendering. The file is replaced by a green picture to tell these apart: #00ff00 means loaded,
// the radio button's blue would mean rendered.
TEST_F(CImageCache, SecondProcessLoadsTheFileAndRendersNothing)
{
    ImageCache::clGetPixmap(PC_RADIO, QSize(31, 31));
    // Another picture under the cache name: what the next process shows is the file.
    const QString clPath = clFolderPath(QStringLiteral("-_images_radio_on[31x31].png"));
    vWritePng(clPath, QSize(31, 31), QColor(0, 255, 0));
    const QByteArray clBefore = QByteArray::fromStdString(TestSupport::strReadFile(clPath.toStdString()));

    // The child inherits the variable when it is started. It is removed right afterwards so that
    // this process does not keep it.
    qputenv("ORVANE_CACHE_CHILD", "1");
    // /proc/self/exe starts this same test program again, and the filter limits it to the one test
    // that prints the pixel.
    TestSupport::CProcess clChild("/proc/self/exe", {"--gtest_filter=ImageCacheChild.PrintsCachedPixel"});
    qunsetenv("ORVANE_CACHE_CHILD");
    ASSERT_TRUE(clChild.bWaitForOutput(" end", 20000)) << clChild.strOutput();
    EXPECT_NE(clChild.strOutput().find("pixel=#00ff00 end"), std::string::npos) << clChild.strOutput();
    // The child is stopped before the file is compared, so it cannot write to it any more. Equal
    // bytes show that it did not replace the file.
    clChild.iStop();
    EXPECT_EQ(QByteArray::fromStdString(TestSupport::strReadFile(clPath.toStdString())), clBefore);
}

// Only SVG pictures are worth a cache file, since those have to be rendered. Others are scaled to
// exactly the requested size without keeping their proportions, hence a 100 x 30 result with sky
// in row 1 and field in row 28.
TEST_F(CImageCache, OtherImagesAreStretchedNeverWritten)
{
    // The QVga splash: sky above, field below.
    const QPixmap clPixmap = ImageCache::clGetPixmap(":/QVga/sowvan_splash.png", QSize(100, 30));
    ASSERT_EQ(clPixmap.size(), QSize(100, 30));
    const QImage clImage = clPixmap.toImage();
    EXPECT_GT(clImage.pixelColor(2, 1).blue(), clImage.pixelColor(2, 1).green());
    EXPECT_GT(clImage.pixelColor(2, 28).green(), clImage.pixelColor(2, 28).blue());
    QString clPath = QStringLiteral("unchanged");
    // When there is no cache file to offer, the function returns false and leaves the caller's
    // path untouched.
    EXPECT_FALSE(ImageCache::bGetCachedImageFile(QStringLiteral(":/QVga/sowvan_splash.png"), QSize(100, 30), clPath));
    EXPECT_EQ(clPath, QStringLiteral("unchanged"));
    EXPECT_TRUE(aclCacheFiles().isEmpty());

    EXPECT_EQ(clLoadPixmap(QStringLiteral(":/QVga/sowvan_splash.png"), QSize(7, 50)).size(), QSize(7, 50));
    // A missing bitmap gives a null pixmap, unlike a missing SVG, which gives a transparent one of
    // the requested size.
    EXPECT_TRUE(clLoadPixmap(QStringLiteral(":/images/absent.png"), QSize(7, 50)).isNull());
    EXPECT_TRUE(clRenderSvgPixmap(QStringLiteral(":/QVga/sowvan_splash.png"), QSize(7, 50)).isNull());
    EXPECT_EQ(clCentre(clLoadPixmap(QString::fromLatin1(PC_RADIO), QSize(9, 9))), CL_RADIO_DOT);
}

// A style sheet refers to a picture by file path, so this call has to write the file even with
// saving switched off.
TEST_F(CImageCache, CachedFileForStyleSheets)
{
    ImageCache::vSetSaveToDisk(false); // the style-sheet users need the file anyway
    QString clPath;
    ASSERT_TRUE(ImageCache::bGetCachedImageFile(QString::fromLatin1(PC_RADIO), QSize(31, 31), clPath));
    EXPECT_EQ(clPath, clFolderPath(QStringLiteral("-_images_radio_on[31x31].png")));
    EXPECT_EQ(QImage(clPath, "png").size(), QSize(31, 31));
}

TEST_F(CImageCache, WithoutBothLevelsEveryCallRenders)
{
    // The third argument stands for the disk level and the fourth for the memory level. With both
    // off, two equal requests return pixmaps with different keys, which means each was rendered
    // for itself.
    const QPixmap clFirst = ImageCache::clGetPixmap(":/images/tab.svg", QSize(80, 59), false, false);
    const QPixmap clSecond = ImageCache::clGetPixmap(":/images/tab.svg", QSize(80, 59), false, false);
    ASSERT_FALSE(clFirst.isNull());
    EXPECT_NE(clFirst.cacheKey(), clSecond.cacheKey());
    EXPECT_TRUE(aclCacheFiles().isEmpty());
    QPixmap clFound;
    // Looks in Qt's own cache under the cache file's full path, so that an entry made despite the
    // switch would be found.
    EXPECT_FALSE(QPixmapCache::find(ImageCache::clGetCacheFileName(
                                        QDir(QString::fromStdString(ImageCache::clGetCacheDirectory())),
                                        QStringLiteral(":/images/tab.svg"), QSize(80, 59)),
                                    &clFound));

    // The switches of the plain entry points.
    ImageCache::vSetSaveToDisk(false);
    ImageCache::vSetUseMemoryCache(false);
    // Both pixmaps live until the end of the whole expression, so the two keys belong to objects
    // that exist at the same time.
    EXPECT_NE(ImageCache::clGetPixmap(":/images/tab.svg", QSize(8, 5)).cacheKey(),
              ImageCache::clGetPixmap(":/images/tab.svg", QSize(8, 5)).cacheKey());
    EXPECT_TRUE(aclCacheFiles().isEmpty());
}

// The cache writes under the final name plus '~' first. A half-written file left there by a crash
// must neither block the next write nor stay in the folder.
TEST_F(CImageCache, LeftoverTemporaryIsRemoved)
{
    const QString clPath = clFolderPath(QStringLiteral("-_images_radio_on[31x31].png"));
    TestSupport::vWriteFile((clPath + QLatin1Char('~')).toStdString(), "half a PNG");
    ImageCache::clGetPixmap(PC_RADIO, QSize(31, 31));
    EXPECT_EQ(aclCacheFiles(), QStringList{QStringLiteral("-_images_radio_on[31x31].png")});
    EXPECT_EQ(clCentre(QPixmap(clPath, "png")), CL_RADIO_DOT);
}

// A program that stops in the middle of writing can leave a damaged file under the final name. The
// cache has to notice that it does not load, render the picture and replace the file.
TEST_F(CImageCache, FileCutShortIsRenderedAndWrittenAgain)
{
    const QString clPath = clFolderPath(QStringLiteral("-_images_radio_on[31x31].png"));
    // Memory is switched off in both calls. Otherwise the second one could be answered without
    // opening the damaged file.
    ImageCache::clGetPixmap(PC_RADIO, QSize(31, 31), true, false);
    const std::string strWhole = TestSupport::strReadFile(clPath.toStdString());
    // Makes sure that half of the file is still a sizeable piece, so the test meets a truncated
    // PNG and not an almost empty file.
    ASSERT_GT(strWhole.size(), 100u);
    TestSupport::vWriteFile(clPath.toStdString(), strWhole.substr(0, strWhole.size() / 2));

    testing::internal::CaptureStderr(); // libpng's complaint
    const QPixmap clPixmap = ImageCache::clGetPixmap(PC_RADIO, QSize(31, 31), true, false);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(clCentre(clPixmap), CL_RADIO_DOT);
    // Rendering the same picture at the same size gives the same bytes, so the repaired file can
    // be compared as a whole.
    EXPECT_EQ(TestSupport::strReadFile(clPath.toStdString()), strWhole);
}

// An empty name, a negative size and a size with one zero side all end in a null pixmap or false,
// and none of them leaves a file behind.
TEST_F(CImageCache, EmptyNameOrInvalidSizeGivesNothing)
{
    EXPECT_TRUE(ImageCache::clGetPixmap("", QSize(31, 31)).isNull());
    EXPECT_TRUE(ImageCache::clGetPixmap(QString(), QSize(31, 31)).isNull());
    EXPECT_TRUE(ImageCache::clGetPixmap(PC_RADIO, QSize(-1, -1)).isNull());
    EXPECT_TRUE(ImageCache::clGetPixmap(PC_RADIO, QSize(0, 31)).isNull());
    EXPECT_TRUE(clRenderSvgPixmap(QString::fromLatin1(PC_RADIO), QSize(-1, -1)).isNull());
    EXPECT_TRUE(clLoadPixmap(QString(), QSize(5, 5)).isNull());
    QString clPath;
    EXPECT_FALSE(ImageCache::bGetCachedImageFile(QString::fromLatin1(PC_RADIO), QSize(-1, -1), clPath));
    EXPECT_TRUE(aclCacheFiles().isEmpty());
}

TEST_F(CImageCache, MissingSvgRendersTransparent)
{
    testing::internal::CaptureStderr(); // Qt's complaint about the file
    const QPixmap clPixmap = ImageCache::clGetPixmap(":/images/absent.svg", QSize(12, 12));
    testing::internal::GetCapturedStderr();
    // A missing SVG still gives a pixmap of the requested size, so isNull() does not reveal the
    // missing picture.
    ASSERT_EQ(clPixmap.size(), QSize(12, 12));
    EXPECT_EQ(clCentre(clPixmap).alpha(), 0);
}

// Cached files are valid for the pictures of one build. At start-up the folder's stamp is compared
// with that of the running program; if it differs or is absent, the cache files are deleted and
// the stamp is written anew.
TEST_F(CImageCache, AnotherBuildsFilesAreRemovedAtStartup)
{
    ImageCache::clGetPixmap(PC_RADIO, QSize(31, 31));
    const QString clStamp = clFolderPath(QStringLiteral("build.stamp"));
    const std::string strStamp = TestSupport::strReadFile(clStamp.toStdString());
    EXPECT_NE(strStamp.find("images "), std::string::npos);

    // The same build starts again: the cache stays.
    ASSERT_TRUE(ImageCache::bInitCacheDirectory());
    EXPECT_EQ(aclCacheFiles(), QStringList{QStringLiteral("-_images_radio_on[31x31].png")});

    // Another build: its cache files go, everything else stays.
    TestSupport::vWriteFile(clStamp.toStdString(), "build of another day\n");
    // Leftover temporaries count as cache files too, while notes.txt does not follow the naming
    // and has to stay.
    TestSupport::vWriteFile(clFolderPath(QStringLiteral("-_images_okay[56x56].png~")).toStdString(), "x");
    TestSupport::vWriteFile(clFolderPath(QStringLiteral("notes.txt")).toStdString(), "mine");
    // A directory whose name looks like a cache file checks that the clean-up removes files and
    // nothing else.
    ASSERT_TRUE(QDir().mkpath(clFolderPath(QStringLiteral("kept[1x1].png"))));
    ASSERT_TRUE(ImageCache::bInitCacheDirectory());
    EXPECT_EQ(aclCacheFiles(), QStringList{QStringLiteral("notes.txt")});
    EXPECT_TRUE(QFileInfo(clFolderPath(QStringLiteral("kept[1x1].png"))).isDir());
    EXPECT_EQ(TestSupport::strReadFile(clStamp.toStdString()), strStamp);

    // A folder without a stamp was made by an older build.
    ImageCache::clGetPixmap(PC_RADIO, QSize(9, 9), true, false);
    ASSERT_TRUE(QFile::remove(clStamp));
    ASSERT_TRUE(ImageCache::bInitCacheDirectory());
    EXPECT_EQ(aclCacheFiles(), QStringList{QStringLiteral("notes.txt")});
    EXPECT_EQ(TestSupport::strReadFile(clStamp.toStdString()), strStamp);
}

} // namespace
