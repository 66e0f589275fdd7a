// The report texts and the KML export: the value texts through a recording
// translator, the documents the export builds for each kind of object, and
// the bytes its own writer streams, checked by hand against the layout and
// by libkml's parser against the tree.
#include "jobs/KMLMaker.h"
#include "jobs/ReportFormat.h"
#include "jobs/XmlFileSerializer.h"

#include "LocalPlane.h"
#include "QtApp.h"

#include "fielddata/AgPoint.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/Guideline.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/Polyline.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordObjectSet.h"
#include "fielddata/Region.h"

#include <QLocale>
#include <QTimeZone>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

using SowvanKML::KMLMaker;
using SowvanKML::XmlFileSerializer;
using TestSupport::clAt;

// ---------------------------------------------------------------- report texts

// Answers nothing (the source text stands) and keeps every request.
class CRecordingTranslator : public QTranslator {
public:
    // One request for a translation. All four fields take part in the comparison, so a test can
    // name a complete expected request; n is the plural count, and -1 stands for a request made
    // without one.
    struct SMessage {
        QString clContext, clSource, clComment;
        int n;
        bool operator==(const SMessage& o) const
        {
            return clContext == o.clContext && clSource == o.clSource && clComment == o.clComment && n == o.n;
        }
    };

    // A QTranslator with no file loaded reports itself as empty. Answering false presents this one
    // to Qt as a translator with content.
    bool isEmpty() const override { return false; }
    // Returning a null QString tells Qt that nothing was found here. A null pcComment becomes a
    // null QString, which compares equal to the "" in the expected messages.
    QString translate(const char* pcContext, const char* pcSource, const char* pcComment, int n) const override
    {
        m_astMessages.push_back({pcContext, pcSource, pcComment, n});
        return QString();
    }
    // Requests in the order they arrive. Mutable because translate() is const in QTranslator and
    // still has to append here.
    mutable std::vector<SMessage> m_astMessages;
};

// Lets gtest print a readable message when a comparison fails. The comment is cut to 20
// characters, since the one for areas runs over several lines.
std::ostream& operator<<(std::ostream& o, const CRecordingTranslator::SMessage& st)
{
    return o << "{" << st.clContext.toStdString() << ", " << st.clSource.toStdString() << ", "
             << st.clComment.left(20).toStdString() << ", " << st.n << "}";
}

// The disambiguation comment is part of the key under which a message is looked up, so it is
// compared character by character. It can change only together with the comment in the report
// code.
const char* const S_AREA_COMMENT =
    "%1 is number of acres or hectares, %2 is the area units.  Both values are supplied by program\nIn English the "
    "final string could be something like '45 acres'.  \nPlease rearrange %1 and %2 if the your language places the "
    "units before the value";

// Each test gets its own fixture object and so starts with an empty request log. That matters
// because the first test finds requests by their index.
class ReportTextTest : public ::testing::Test {
protected:
    // The application object has to exist before a translator can be installed on it, hence the
    // call to rclCoreApp() first.
    void SetUp() override
    {
        TestSupport::rclCoreApp();
        QCoreApplication::installTranslator(&m_clTranslator);
    }
    // Takes the translator out while it is still alive, since it is a member that dies with the
    // fixture. The default locale is process-wide, so it goes back to C for the tests that follow.
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_clTranslator);
        QLocale::setDefault(QLocale::c());
    }
    CRecordingTranslator m_clTranslator;
};

// Building the table is what makes the requests. Braced initializers are evaluated from left to
// right, so the calls run in row order, and as each one makes two requests, row i owns messages 2i
// and 2i + 1.
TEST_F(ReportTextTest, ValuesUnitsCommentsAndPluralCounts)
{
    const QDateTime clStart(QDate(2025, 12, 16), QTime(8, 0), Qt::UTC);
    using M = CRecordingTranslator::SMessage;
    // The message that joins number and unit is requested without a count, so its n is -1. Area
    // and rate texts carry the long comment; lengths and durations use the same source text with
    // no comment.
    const M stAreaNumber{"QObject", "%1 %2", S_AREA_COMMENT, -1};
    const M stPlainNumber{"QObject", "%1 %2", "", -1};
    // One row: the finished text, what it should read, and the two requests made on the way, one
    // for the unit and one for the pattern that places it.
    struct SCase {
        QString clText;
        const char* pcExpected;
        M stUnit;
        M stNumber;
    };
    // The plural count need not match the number shown: 10000 m² are 2.47 acres, shown as 2.5 but
    // counted as 2. Lengths count as 1 close to one unit, as 0.95 and 1.05 do, while 0.85 and 1.15
    // count as 2. Durations change unit at half an hour: 1799 s round to 30 minutes, 1800 s become
    // 0.5 hours.
    const SCase astCases[] = {
        {ReportFormat::clAreaText(10000.0, false), "1.0 (ha)", {"QObject", "(ha)", "abbreviation for hectare", 1}, stAreaNumber},
        {ReportFormat::clAreaText(20000.0, false), "2.0 (ha)", {"QObject", "(ha)", "abbreviation for hectare", 2}, stAreaNumber},
        {ReportFormat::clAreaText(10000.0, true), "2.5 (ac)", {"QObject", "(ac)", "abbreviation for acre", 2}, stAreaNumber},
        {ReportFormat::clAreaRateText(clStart, clStart.addSecs(3600), 20000.0, false), "2.00 (ha)",
         {"QObject", "(ha)", "abbreviation for hectare", 2}, stAreaNumber},
        // n follows the area, not the rate: 1.5 ha in half an hour is 3 ha per hour.
        {ReportFormat::clAreaRateText(clStart, clStart.addSecs(1800), 15000.0, false), "3.00 (ha)",
         {"QObject", "(ha)", "abbreviation for hectare", 1}, stAreaNumber},
        {ReportFormat::clLengthText(0.95, false), "0.95 m", {"QObject", "m", "abbreviation for meters", 1}, stPlainNumber},
        {ReportFormat::clLengthText(1.05, false), "1.05 m", {"QObject", "m", "abbreviation for meters", 1}, stPlainNumber},
        {ReportFormat::clLengthText(0.85, false), "0.85 m", {"QObject", "m", "abbreviation for meters", 2}, stPlainNumber},
        {ReportFormat::clLengthText(1.15, false), "1.15 m", {"QObject", "m", "abbreviation for meters", 2}, stPlainNumber},
        {ReportFormat::clLengthText(0.3048, true), "1.00 ft", {"QObject", "ft", "abbreviation for feet", 1}, stPlainNumber},
        {ReportFormat::clLengthText(18.288, true), "60.00 ft", {"QObject", "ft", "abbreviation for feet", 2}, stPlainNumber},
        {ReportFormat::clDurationText(1799), "30 (minutes)", {"QObject", "(minutes)", "", -1}, stPlainNumber},
        {ReportFormat::clDurationText(1800), "0.5 (hours)", {"QObject", "(hours)", "", -1}, stPlainNumber},
        {ReportFormat::clDurationText(0), "0 (minutes)", {"QObject", "(minutes)", "", -1}, stPlainNumber},
        {ReportFormat::clDurationText(-120), "-2 (minutes)", {"QObject", "(minutes)", "", -1}, stPlainNumber},
    };
    // Stops the test if a call made more or fewer than two requests; otherwise the pairing by
    // index below would slip or read past the end.
    ASSERT_EQ(m_clTranslator.m_astMessages.size(), 2 * std::size(astCases));
    for (size_t i = 0; i < std::size(astCases); ++i) {
        SCOPED_TRACE(astCases[i].pcExpected);
        EXPECT_EQ(astCases[i].clText.toStdString(), astCases[i].pcExpected);
        // The unit and the message that places it, in either order.
        const M& stA = m_clTranslator.m_astMessages[2 * i];
        const M& stB = m_clTranslator.m_astMessages[2 * i + 1];
        // If neither message is the expected unit, this is false and the second message is
        // reported as the wrong unit, so a mismatch still fails.
        const bool bUnitFirst = stA == astCases[i].stUnit;
        EXPECT_EQ(bUnitFirst ? stA : stB, astCases[i].stUnit);
        EXPECT_EQ(bUnitFirst ? stB : stA, astCases[i].stNumber);
    }
}

// A rate divides by the time between start and end. A span of zero, a negative one of 60 s and two
// invalid times, for which Qt also counts zero seconds, all have to give an empty text.
TEST_F(ReportTextTest, NoRateWithoutTimeBetweenStartAndEnd)
{
    const QDateTime clStart(QDate(2025, 12, 16), QTime(8, 0), Qt::UTC);
    EXPECT_EQ(ReportFormat::clAreaRateText(clStart, clStart, 20000.0, false), QString());
    EXPECT_EQ(ReportFormat::clAreaRateText(clStart.addSecs(60), clStart, 20000.0, true), QString());
    EXPECT_EQ(ReportFormat::clAreaRateText(QDateTime(), QDateTime(), 20000.0, false), QString());
}

// Numbers ignore the default locale: 123456 m² read 12.3 and not 12,3, and 1234.5 m get neither a
// decimal comma nor a thousands separator. Date and time do follow it.
TEST_F(ReportTextTest, GermanKeepsThePointAndTheLocalDateAndTime)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ReportFormat::clAreaText(123456.0, false).toStdString(), "12.3 (ha)");
    EXPECT_EQ(ReportFormat::clLengthText(1234.5, false).toStdString(), "1234.50 m");

    ::setenv("TZ", "America/Chicago", 1);
    ::tzset();
    // The time zone set just above makes local time differ from UTC. In December Chicago is six
    // hours behind, so 14:30 UTC has to come out as 08:30 on the same day.
    const QDateTime clGps(QDate(2025, 12, 16), QTime(14, 30), Qt::UTC);
    EXPECT_EQ(ReportFormat::clDateText(clGps).toStdString(), "16.12.25");
    EXPECT_EQ(ReportFormat::clTimeText(clGps).toStdString(), "08:30");
    // The same instant under another default locale switches to the 12-hour form, which shows that
    // the locale is looked up at the time of the call.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ReportFormat::clTimeText(clGps).toStdString(), "8:30 AM");
}

// ---------------------------------------------------------------- KML helpers

// "%.15g" of longitude and latitude, then the altitude text when given.
std::string strTuple(const CPosition& cl, const char* pcAltitude)
{
    // Room for two numbers of 15 significant digits with sign, point and exponent. A null altitude
    // leaves out the third comma as well, which is how coordinates without altitude are written.
    char ac[96];
    std::snprintf(ac, sizeof ac, "%.15g,%.15g", cl.dGetLongitude(), cl.dGetLatitude());
    return std::string(ac) + (pcAltitude != nullptr ? std::string(",") + pcAltitude : "");
}

// Makes a record from points in metres around the test origin, x to the east and y to the north.
// The record comes from new, so the caller has to hand it on or delete it. An empty list gives a
// record without positions, which the summary tests need.
CPolylineRecord* pclRecord(const std::vector<xy>& astPoints, float fWidth)
{
    auto* pcl = new CPolylineRecord;
    pcl->fWidth = fWidth;
    for (const xy& st : astPoints) {
        const CPosition cl = clAt(st.x, st.y);
        pcl->vAddElementCopy(cl);
    }
    return pcl;
}

// Uses EXPECT because gtest's ASSERT macros work only in functions that return void. After a
// failed write the test goes on with whatever text had reached the stream.
std::string strWritten(KMLMaker& rclMaker)
{
    std::ostringstream cl;
    EXPECT_TRUE(rclMaker.bWriteKML(cl));
    return cl.str();
}

// libkml reads back what the writer wrote as the tree it was given.
void vExpectParsesAsBuilt(const KMLMaker& rclMaker, const std::string& strXml)
{
    std::string strErrors;
    // Parse returns null for text it cannot read and puts the reason into strErrors. The ASSERT
    // leaves only this helper, not the test that called it.
    const kmldom::ElementPtr clParsed = kmldom::Parse(strXml, &strErrors);
    ASSERT_TRUE(clParsed) << strErrors;
    // Both trees pass through libkml's own serializer, so the comparison is about content. The
    // layout of the written text is checked separately, byte for byte.
    EXPECT_EQ(kmldom::SerializePretty(clParsed), kmldom::SerializePretty(rclMaker.clRoot()));
}

// The document's first placemark (in the folder when there is one).
kmldom::PlacemarkPtr clFirstPlacemark(const kmldom::ElementPtr& clRoot, size_t uiIndex = 0)
{
    const kmldom::DocumentPtr clDocument = kmldom::AsDocument(kmldom::AsKml(clRoot)->get_feature());
    kmldom::ContainerPtr clContainer = clDocument;
    // Only the first feature decides. If a job summary precedes the folder, the search stays at
    // document level and index 0 is the summary.
    if (clDocument->get_feature_array_size() > 0 && kmldom::AsFolder(clDocument->get_feature_array_at(0)))
        clContainer = kmldom::AsFolder(clDocument->get_feature_array_at(0));
    // An index past the end gives null instead of failing, so tests can use it to show that no
    // further placemark was written.
    if (uiIndex >= clContainer->get_feature_array_size())
        return nullptr;
    return kmldom::AsPlacemark(clContainer->get_feature_array_at(uiIndex));
}

// The placemark has to hold a polygon with an outer ring, since no step of the chain is checked
// for null.
kmldom::CoordinatesPtr clRing(const kmldom::PlacemarkPtr& cl)
{
    return kmldom::AsPolygon(cl->get_geometry())->get_outerboundaryis()->get_linearring()->get_coordinates();
}

// One record or object in a folder "Applied".
struct SOneObject {
    // Holds everything one export leaves behind: the tree in the maker, the written text and the
    // tree parsed from that text, so a test can look at whichever stage it needs.
    KMLMaker clMaker;
    // Takes over the pointer given to the constructor, so tests can pass an object straight from
    // new.
    std::unique_ptr<CGeoData> pclObject;
    std::string strXml;
    kmldom::ElementPtr clParsed;

    // Runs the whole export at once. The folder has to be closed before writing, and a failed
    // parse leaves clParsed null for the test to notice, as a constructor cannot report it with an
    // ASSERT.
    explicit SOneObject(CGeoData* pcl, const char* pcName = nullptr, const char* pcDescription = nullptr)
        : pclObject(pcl)
    {
        clMaker.vOpenFolder("Applied");
        clMaker.vAddGeoData(pcl, pcName, pcDescription, nullptr);
        clMaker.vCloseFolder();
        strXml = strWritten(clMaker);
        std::string strErrors;
        clParsed = kmldom::Parse(strXml, &strErrors);
    }
    // Reads the parsed text rather than the maker's tree, so whatever is checked on it has also
    // survived writing and parsing.
    kmldom::PlacemarkPtr clPlacemark() const { return clFirstPlacemark(clParsed); }
};

// ---------------------------------------------------------------- the writer

// Two records, east and back west, of 3 m; the summary at the first one.
TEST(KmlWriter, TwoRecordJobByteForByte)
{
    CRecordObjectSet clRecords(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    clRecords.vAddElement(pclRecord({{0, 0}, {10, 0}}, 3.0f));
    clRecords.vAddElement(pclRecord({{10, 10}, {0, 10}}, 3.0f));
    KMLMaker clMaker;
    // The summary is added before the folder is opened, so its placemark stands directly in the
    // document and ahead of the folder. The expected text depends on this order.
    clMaker.vAddJobSummary(&clRecords, "Job Summary", "<b>Job</b>");
    clMaker.vOpenFolder("Applied");
    for (auto it = clRecords.begin(0); it != clRecords.end(); ++it)
        clMaker.vAddGeoData(*it, nullptr, nullptr, nullptr);
    clMaker.vCloseFolder();

    const CPosition clA = clAt(0, 0), clB = clAt(10, 0);
    char acCentre[96];
    // The summary point lies halfway between the two positions of the first record, averaged in
    // degrees and not in metres. The second record has no influence on it.
    std::snprintf(acCentre, sizeof acCentre, "%.15g,%.15g", (clA.dGetLongitude() + clB.dGetLongitude()) / 2.0,
                  (clA.dGetLatitude() + clB.dGetLatitude()) / 2.0);
    // The style expected for a placemark that was given none, indented for its place inside a
    // folder. An empty balloon text is written as a self-closing element.
    const std::string strDefaultStyle = "        <Style>\n"
                                        "          <LineStyle>\n"
                                        "            <color>ff00ffff</color>\n"
                                        "            <width>1</width>\n"
                                        "          </LineStyle>\n"
                                        "          <PolyStyle>\n"
                                        "            <color>407faa55</color>\n"
                                        "            <fill>0</fill>\n"
                                        "            <outline>1</outline>\n"
                                        "          </PolyStyle>\n"
                                        "          <BalloonStyle>\n"
                                        "            <text/>\n"
                                        "          </BalloonStyle>\n"
                                        "        </Style>\n";
    // Builds the expected placemark of one record. The ring is not closed here, so callers pass
    // the first corner again as the last one.
    auto strRecord = [&](const std::vector<xy>& astRing) {
        std::string str = "      <Placemark>\n"
                          "        <name>applied</name>\n" +
                          strDefaultStyle +
                          "        <Polygon>\n"
                          "          <extrude>0</extrude>\n"
                          "          <tessellate>0</tessellate>\n"
                          "          <altitudeMode>relativeToGround</altitudeMode>\n"
                          "          <outerBoundaryIs>\n"
                          "            <LinearRing>\n"
                          "              <coordinates>\n";
        for (const xy& st : astRing)
            str += "                " + strTuple(clAt(st.x, st.y), "1") + "\n";
        return str + "              </coordinates>\n"
                     "            </LinearRing>\n"
                     "          </outerBoundaryIs>\n"
                     "        </Polygon>\n"
                     "      </Placemark>\n";
    };
    // Half of the 3 m width goes to each side of the track. The run east at y = 0 lies between 1.5
    // and -1.5; the run west at y = 10 has its left edge at 10 - 1.5 = 8.5 and its right edge at
    // 11.5. Ring corners carry altitude 1, the summary point carries none.
    const std::string strExpected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml>\n"
        "  <Document>\n"
        "    <Placemark>\n"
        "      <name>Job Summary</name>\n"
        "      <Style>\n"
        "        <LineStyle>\n"
        "          <color>ff00ffff</color>\n"
        "          <width>1</width>\n"
        "        </LineStyle>\n"
        "        <PolyStyle>\n"
        "          <color>407faa55</color>\n"
        "          <fill>0</fill>\n"
        "          <outline>1</outline>\n"
        "        </PolyStyle>\n"
        "        <BalloonStyle>\n"
        "          <bgColor>ffffffbb</bgColor>\n"
        "          <textColor>ffcc00ff</textColor>\n"
        "          <text><![CDATA[<b>Job</b>]]></text>\n"
        "        </BalloonStyle>\n"
        "      </Style>\n"
        "      <Point>\n"
        "        <coordinates>\n"
        "          " + std::string(acCentre) + "\n"
        "        </coordinates>\n"
        "      </Point>\n"
        "    </Placemark>\n"
        "    <Folder>\n"
        "      <name>Applied</name>\n" +
        // East: left edge to the north, the right edge back along the south.
        strRecord({{0, 1.5}, {10, 1.5}, {10, -1.5}, {0, -1.5}, {0, 1.5}}) +
        // West: left edge to the south.
        strRecord({{10, 8.5}, {0, 8.5}, {0, 11.5}, {10, 11.5}, {10, 8.5}}) +
        "    </Folder>\n"
        "  </Document>\n"
        "</kml>\n";
    const std::string strXml = strWritten(clMaker);
    EXPECT_EQ(strXml, strExpected);
    // The 38 characters of the XML declaration and its line feed. The failing-stream test relies
    // on this length to cut the output right behind the declaration.
    EXPECT_EQ(std::string(KMLMaker::S_DECLARATION).size(), 39u);
    vExpectParsesAsBuilt(clMaker, strXml);
}

TEST(KmlWriter, NoRecordsGiveTheEmptyFolderAndNoSummary)
{
    CRecordObjectSet clRecords(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    clRecords.vAddElement(pclRecord({}, 3.0f)); // no positions: no summary either
    KMLMaker clMaker;
    clMaker.vAddJobSummary(&clRecords, "Job Summary", "x");
    clMaker.vOpenFolder("Applied");
    clMaker.vCloseFolder();
    const std::string strXml = strWritten(clMaker);
    // A folder that was opened and closed with nothing in between still appears with its name,
    // while the skipped summary leaves no trace in the document.
    EXPECT_EQ(strXml, std::string(KMLMaker::S_DECLARATION) +
                          "<kml>\n  <Document>\n    <Folder>\n      <name>Applied</name>\n    </Folder>\n"
                          "  </Document>\n</kml>\n");
    vExpectParsesAsBuilt(clMaker, strXml);
}

TEST(KmlWriter, SummaryAtTheFirstRecordWithPositions)
{
    CRecordObjectSet clRecords(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    // The record without positions comes first, so the summary has to pass over it and take the
    // next one, with its centre near (100, 20).
    clRecords.vAddElement(pclRecord({}, 3.0f));
    clRecords.vAddElement(pclRecord({{100, 0}, {100, 40}}, 3.0f));
    KMLMaker clMaker;
    clMaker.vAddJobSummary(&clRecords, "Summary", "");
    // Looks at the maker's own tree; nothing is written or parsed in this test.
    const kmldom::PlacemarkPtr cl = clFirstPlacemark(clMaker.clRoot());
    ASSERT_TRUE(cl);
    const kmlbase::Vec3 st = kmldom::AsPoint(cl->get_geometry())->get_coordinates()->get_coordinates_array_at(0);
    const CPosition clLow = clAt(100, 0), clHigh = clAt(100, 40);
    EXPECT_NEAR(st.get_latitude(), (clLow.dGetLatitude() + clHigh.dGetLatitude()) / 2, 1e-12);
    EXPECT_NEAR(st.get_longitude(), (clLow.dGetLongitude() + clHigh.dGetLongitude()) / 2, 1e-12);
    EXPECT_FALSE(st.has_altitude());
    EXPECT_FALSE(cl->has_description()); // the text goes only into the balloon
    EXPECT_EQ(kmldom::AsStyle(cl->get_styleselector())->get_balloonstyle()->get_text(), "");
}

TEST(KmlWriter, QuotingOfText)
{
    // Plain text stays as it is, and any of the five XML special characters puts the whole text
    // into a CDATA section. A section would end at the first "]]>", so text containing that
    // sequence is escaped character by character instead: a<b]]>c becomes a&lt;b]]&gt;c.
    const struct {
        const char* pcIn;
        const char* pcOut;
    } astCases[] = {
        {"plain text", "plain text"},
        {"a<b", "<![CDATA[a<b]]>"},
        {"a&b", "<![CDATA[a&b]]>"},
        {"a>b", "<![CDATA[a>b]]>"},
        {"it's", "<![CDATA[it's]]>"},
        {"say \"x\"", "<![CDATA[say \"x\"]]>"},
        {"a<b]]>c", "a&lt;b]]&gt;c"},
        {"<![CDATA[x]]>&'\"", "&lt;![CDATA[x]]&gt;&amp;&apos;&quot;"},
    };
    for (const auto& st : astCases)
        EXPECT_EQ(XmlFileSerializer::strQuote(st.pcIn), st.pcOut) << st.pcIn;

    // Characters that are not let through become U+FFFD, the bytes EF BF BD. A well-formed
    // sequence is replaced as a whole, so C2 85 gives one mark, while broken UTF-8 gives one for
    // each bad byte: E2 82 before an A gives two marks and then the A, and F4 90 80 80 gives four.
    const struct {
        // A std::string and not a char pointer, because one input has a zero byte in the middle
        // and needs its length of 3 given explicitly.
        std::string strIn;
        std::string strOut;
    } astClean[] = {
        {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
        {"\x01", "\xEF\xBF\xBD"},
        {std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},
        {"\x7F\xC2\x85", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // DEL, a C1 control
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8C\xBE", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8C\xBE"}, // ä € and a plant
        {"\xC3", "\xEF\xBF\xBD"},                                     // cut short
        {"\xE2\x82" "A", "\xEF\xBF\xBD\xEF\xBF\xBD" "A"},              // cut short before a letter
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                     // overlong "/"
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},     // a surrogate
        {"\xEF\xBF\xBF", "\xEF\xBF\xBD"},                             // U+FFFF
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // beyond U+10FFFF
    };
    for (const auto& st : astClean)
        EXPECT_EQ(XmlFileSerializer::strCleanText(st.strIn), st.strOut);
}

TEST(KmlWriter, TextThatXmlCannotCarryStillParsesBack)
{
    auto* pclLine = new CPolyline;
    for (const CPosition& cl : {clAt(0, 0), clAt(5, 5)})
        pclLine->vAddElement(cl);
    // The name holds a control character and the description a "]]>", so this one export goes
    // through both the cleaning and the escaping.
    SOneObject st(pclLine, "\x01", "a<b]]>c");
    ASSERT_TRUE(st.clParsed) << st.strXml;
    EXPECT_EQ(st.clPlacemark()->get_name(), "\xEF\xBF\xBD");
    // The parser turns the entities back into characters, so the description returns unchanged.
    // The name above does not, since its character was replaced before writing.
    EXPECT_EQ(st.clPlacemark()->get_description(), "a<b]]>c");
}

// A stream that takes n bytes, then fails.
class CFailingBuffer : public std::streambuf {
public:
    // No put area is ever set, so the stream hands over each character through overflow() and the
    // limit is exact to the byte.
    explicit CFailingBuffer(size_t uiLimit) : m_uiLeft(uiLimit) {}

protected:
    int_type overflow(int_type iChar) override
    {
        // Returning eof is how a stream buffer reports failure; the ostream then sets its bad bit,
        // which later writes and checks can see.
        if (m_uiLeft == 0)
            return traits_type::eof();
        --m_uiLeft;
        // A byte that happens to equal eof must not look like a failure, so not_eof() maps it to
        // another value. The characters themselves are thrown away.
        return traits_type::not_eof(iChar);
    }

private:
    size_t m_uiLeft;
};

TEST(KmlWriter, FailedStreamAndUnknownElementsAreReported)
{
    KMLMaker clMaker;
    clMaker.vOpenFolder("Applied");
    // The temporary unique_ptr deletes each record at the end of its statement, long before
    // anything is written. The maker therefore has to take what it needs during vAddGeoData and
    // must not keep the pointer.
    for (int i = 0; i < 200; ++i)
        clMaker.vAddGeoData(std::unique_ptr<CPolylineRecord>(pclRecord({{0, 0}, {10, 0}, {20, 5}}, 3.0f)).get(),
                            nullptr, nullptr, nullptr);
    clMaker.vCloseFolder();
    const size_t uiSize = strWritten(clMaker).size();
    // The limits fail at different moments: on the very first byte, right behind the 39-byte
    // declaration, in the middle of the records, and on the last byte alone. The last one catches
    // a writer that does not look at the stream after its final output.
    for (const size_t uiLimit : {size_t{0}, size_t{39}, size_t{1000}, uiSize - 1}) {
        CFailingBuffer clBuffer(uiLimit);
        std::ostream clOut(&clBuffer);
        EXPECT_FALSE(clMaker.bWriteKML(clOut)) << uiLimit;
    }
    // Room for exactly the full text has to be enough. It also shows that the earlier failed
    // attempts left the maker able to write again.
    CFailingBuffer clRoom(uiSize);
    std::ostream clOut(&clRoom);
    EXPECT_TRUE(clMaker.bWriteKML(clOut));

    // An element kind, or a field, that the writer does not know.
    kmldom::KmlFactory* pclFactory = kmldom::KmlFactory::GetFactory();
    KMLMaker clLink;
    // The maker has not added this element itself; it is put into its tree through clRoot().
    // Writing must then return false rather than leave the element out silently.
    kmldom::AsDocument(clLink.clRoot()->get_feature())->add_feature(pclFactory->CreateNetworkLink());
    std::ostringstream clText;
    EXPECT_FALSE(clLink.bWriteKML(clText));
    KMLMaker clVisible;
    clVisible.clRoot()->get_feature()->set_visibility(false);
    EXPECT_FALSE(clVisible.bWriteKML(clText));
}

// ---------------------------------------------------------------- the conversions

TEST(KmlExport, RecordOutlines)
{
    // 3 m over a 10 m run east: five coordinates, 1.5 m out, at altitude 1.
    SOneObject stRun(pclRecord({{0, 0}, {10, 0}}, 3.0f));
    const kmldom::PlacemarkPtr clRun = stRun.clPlacemark();
    ASSERT_TRUE(clRun);
    EXPECT_EQ(clRun->get_name(), "applied");
    const kmldom::PolygonPtr clPolygon = kmldom::AsPolygon(clRun->get_geometry());
    EXPECT_EQ(clPolygon->get_altitudemode(), kmldom::ALTITUDEMODE_RELATIVETOGROUND);
    EXPECT_FALSE(clPolygon->get_extrude());
    EXPECT_FALSE(clPolygon->get_tessellate());
    const kmldom::CoordinatesPtr clCoordinates = clRing(clRun);
    // The left edge in driving order, then the right edge backwards, then the first corner again
    // to close the ring.
    const std::vector<xy> astExpected = {{0, 1.5}, {10, 1.5}, {10, -1.5}, {0, -1.5}, {0, 1.5}};
    ASSERT_EQ(clCoordinates->get_coordinates_array_size(), astExpected.size());
    for (size_t i = 0; i < astExpected.size(); ++i) {
        const kmlbase::Vec3 st = clCoordinates->get_coordinates_array_at(i);
        const CPosition cl = clAt(astExpected[i].x, astExpected[i].y);
        // The text holds 15 significant digits, which for a degree value with two digits before
        // the point means 13 decimals. Rounding then costs at most 5e-14, below the tolerance.
        EXPECT_NEAR(st.get_latitude(), cl.dGetLatitude(), 1e-13) << i;
        EXPECT_NEAR(st.get_longitude(), cl.dGetLongitude(), 1e-13) << i;
        EXPECT_EQ(st.get_altitude(), 1.0);
    }
    vExpectParsesAsBuilt(stRun.clMaker, stRun.strXml);

    // A loop that ends across its start: both edges in driving order, ending
    // on the left edge's last point (1.5 m east of the start, inside).
    SOneObject stLoop(pclRecord({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}}, 3.0f));
    const kmldom::CoordinatesPtr clLoop = clRing(stLoop.clPlacemark());
    const size_t n = clLoop->get_coordinates_array_size();
    // Guards the index n - 1 used below.
    ASSERT_GE(n, 4u);
    const kmlbase::Vec3 stFirst = clLoop->get_coordinates_array_at(0);
    const kmlbase::Vec3 stLast = clLoop->get_coordinates_array_at(n - 1);
    EXPECT_NEAR(stFirst.get_latitude(), clAt(0, 1.5).dGetLatitude(), 1e-13);
    // The last leg runs south along x = 0, so its left side is to the east and its edge ends at
    // (1.5, 0). The ring began at (0, 1.5), so here the first coordinate is not repeated at the
    // end.
    EXPECT_NEAR(stLast.get_latitude(), clAt(1.5, 0).dGetLatitude(), 1e-13);
    EXPECT_NEAR(stLast.get_longitude(), clAt(1.5, 0).dGetLongitude(), 1e-13);
    vExpectParsesAsBuilt(stLoop.clMaker, stLoop.strXml);

    // One position: no segment, no placemark.
    SOneObject stOne(pclRecord({{0, 0}}, 3.0f));
    EXPECT_FALSE(stOne.clPlacemark());
}

TEST(KmlExport, LinesBoundariesPolygonsCirclesAndPoints)
{
    // Four corners without the first one repeated, so the boundary and the polygon below show what
    // each does about closing.
    std::vector<CPosition> aclSquare = {clAt(0, 0), clAt(30, 0), clAt(30, 30), clAt(0, 30)};

    auto* pclGuide = new CGuideline;
    pclGuide->vSetID(1);
    pclGuide->vSetBoomWidth(10.0);
    for (CPosition cl : {clAt(0, 0), clAt(0, 100)})
        pclGuide->vAddElement(&cl, true);
    pclGuide->vSetGuidelineName("North & back");
    SOneObject stGuide(pclGuide, nullptr, "<i>AB</i>");
    ASSERT_TRUE(stGuide.clPlacemark()) << stGuide.strXml;
    // With no name passed in, the guideline's own name is used. Its ampersand goes through a CDATA
    // section and comes back as typed.
    EXPECT_EQ(stGuide.clPlacemark()->get_name(), "North & back");
    EXPECT_NE(stGuide.strXml.find("<description><![CDATA[<i>AB</i>]]></description>"), std::string::npos);
    // Guidelines lie on the ground and follow it, with altitude 0, unlike the record outlines at
    // altitude 1 relative to the ground.
    EXPECT_NE(stGuide.strXml.find("<tessellate>1</tessellate>\n          <altitudeMode>clampToGround</altitudeMode>"),
              std::string::npos);
    EXPECT_NE(stGuide.strXml.find(strTuple(clAt(0, 100), "0") + "\n"), std::string::npos);
    vExpectParsesAsBuilt(stGuide.clMaker, stGuide.strXml);

    auto* pclBoundary = new CPolygonBoundary;
    for (const CPosition& cl : aclSquare)
        pclBoundary->vAddElement(cl);
    pclBoundary->vClose();
    SOneObject stBoundary(pclBoundary, "Field 7");
    // The name passed in has no effect on a boundary, which is called "boundary" whatever the
    // caller gives. Its line colour, width and fill also differ from the default style.
    EXPECT_EQ(stBoundary.clPlacemark()->get_name(), "boundary");
    EXPECT_NE(stBoundary.strXml.find("<color>ffff0000</color>\n            <width>2</width>"), std::string::npos);
    EXPECT_NE(stBoundary.strXml.find("<fill>1</fill>"), std::string::npos);
    EXPECT_NE(stBoundary.strXml.find(strTuple(clAt(30, 30), "1") + "\n"), std::string::npos);
    vExpectParsesAsBuilt(stBoundary.clMaker, stBoundary.strXml);

    auto* pclPolygon = new CPolygon;
    for (const CPosition& cl : aclSquare)
        pclPolygon->vAddElement(cl);
    SOneObject stPolygon(pclPolygon, "ignored");
    EXPECT_EQ(stPolygon.clPlacemark()->get_name(), "polygon");
    // Four corners in, four out: the export does not add a closing coordinate to a polygon that
    // was not closed.
    EXPECT_EQ(clRing(stPolygon.clPlacemark())->get_coordinates_array_size(), 4u); // as stored

    auto* pclCircle = new CGuideCircle;
    // The centre is given directly in metres at the test origin, not as a position made by clAt.
    pclCircle->vSetCircle(xy(TestSupport::I_ORIGIN_EAST, TestSupport::I_ORIGIN_NORTH), 50.0);
    SOneObject stCircle(pclCircle);
    EXPECT_EQ(stCircle.clPlacemark()->get_name(), "guidecircle");
    EXPECT_EQ(clRing(stCircle.clPlacemark())->get_coordinates_array_size(), 360u);
    const size_t uiOpen = stCircle.strXml.find("<coordinates>\n");
    // The 14 skipped characters are the opening tag and its line feed. What follows up to the next
    // line feed is the first coordinate with its indentation.
    const std::string strFirstTuple = stCircle.strXml.substr(uiOpen + 14, stCircle.strXml.find('\n', uiOpen + 14) - uiOpen - 14);
    // One comma means longitude and latitude only, so the circle's ring carries no altitude.
    EXPECT_EQ(std::count(strFirstTuple.begin(), strFirstTuple.end(), ','), 1) << strFirstTuple;
    EXPECT_NE(stCircle.strXml.find("<color>ff00ffff</color>\n            <width>2</width>"), std::string::npos);
    vExpectParsesAsBuilt(stCircle.clMaker, stCircle.strXml);

    auto* pclPoint = new CAgPoint;
    pclPoint->vSetPosition(clAt(3, 4));
    SOneObject stPoint(pclPoint, "ignored", "ignored");
    // A point without an attribute gets the fixed name "Point". The name and description passed in
    // are dropped, and no style is attached.
    EXPECT_EQ(stPoint.clPlacemark()->get_name(), "Point");
    EXPECT_FALSE(stPoint.clPlacemark()->has_styleselector());
    EXPECT_FALSE(stPoint.clPlacemark()->has_description());
    auto* pclNamed = new CAgPoint;
    pclNamed->vSetPosition(clAt(3, 4));
    pclNamed->vSetAttribute("Rock");
    SOneObject stNamed(pclNamed);
    // The attribute, once set, takes the place of the fixed name.
    EXPECT_EQ(stNamed.clPlacemark()->get_name(), "Rock");
    EXPECT_NE(stNamed.strXml.find(strTuple(clAt(3, 4), nullptr) + "\n"), std::string::npos);
    vExpectParsesAsBuilt(stNamed.clMaker, stNamed.strXml);
}

TEST(KmlExport, UnconvertibleObjectsThrowAndTheRestStillWrites)
{
    KMLMaker clMaker;
    clMaker.vOpenFolder("Applied");
    std::unique_ptr<CPolylineRecord> pclRun(pclRecord({{0, 0}, {10, 0}}, 3.0f));
    clMaker.vAddGeoData(pclRun.get(), nullptr, nullptr, nullptr);
    CRegion clRegion;
    // The casts give both entries one type, as a braced list in a range-for needs. An object of a
    // kind the export does not handle and a null pointer have to end in the same exception.
    for (const CGeoData* pcl : {static_cast<const CGeoData*>(&clRegion), static_cast<const CGeoData*>(nullptr)}) {
        ::testing::internal::CaptureStdout();
        EXPECT_THROW(clMaker.vAddGeoData(pcl, "x", "y", nullptr), SowvanKML::UnhandledDataType);
        // Besides throwing, the export prints exactly this line. Reading the captured text also
        // ends the capture, which has to happen before the next round starts a new one.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Unrecognized CGeoDataSet\n");
    }
    // The same record again after two failures: the folder must still be open and usable. For a
    // record, unlike a boundary, the name passed in does replace the default "applied".
    clMaker.vAddGeoData(pclRun.get(), "second", nullptr, nullptr);
    clMaker.vCloseFolder();
    const std::string strXml = strWritten(clMaker);
    std::string strErrors;
    const kmldom::ElementPtr clParsed = kmldom::Parse(strXml, &strErrors);
    ASSERT_TRUE(clParsed) << strErrors;
    EXPECT_EQ(clFirstPlacemark(clParsed, 0)->get_name(), "applied");
    EXPECT_EQ(clFirstPlacemark(clParsed, 1)->get_name(), "second");
    // Only the two good records are in the folder, so neither failed call left a half-built
    // placemark behind.
    EXPECT_FALSE(clFirstPlacemark(clParsed, 2));
    // The string form is the declaration followed by libkml's own serialization of the tree, so
    // its layout may differ from what bWriteKML streams.
    EXPECT_EQ(clMaker.clGetKMLString(), std::string(KMLMaker::S_DECLARATION) + kmldom::SerializePretty(clMaker.clRoot()));
}

} // namespace
