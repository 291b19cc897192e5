/*
 * Checks the viewer's calculations and naming rules as plain functions, without opening a window
 * or touching a file. Layout, drag steps and the extension rule are tables whose rows hold inputs
 * and expected results, run through one test body each; title, path joining and folder comparison
 * are short direct tests. The rows sit mostly on limits, such as an exact fit, a half pixel or a
 * name differing only in case, so a changed comparison or rounding shows up as a named case.
 */
#include "viewer/FileCommandRules.h"
#include "viewer/ViewerGeometry.h"

#include <gtest/gtest.h>

using viewer::ChosenName;

namespace {

// A client area of 1280 x 1024 with bars 16 pixels thick leaves a viewport of 1264 x 1008.
constexpr QSize Client(1280, 1024);
// Both bars keep their strip even when they are not visible, so the viewport is the same in each
// row: 1280 - 16 = 1264 and 1024 - 16 = 1008.
constexpr int Bar = 16;

// A maximum is the picture's size minus the viewport's and goes negative when the picture is
// smaller: 400 - 1264 = -864. The centre offset is half the free space, (1264 - 400) / 2 = 432,
// and 0 where there is none.
struct LayoutCase {
    const char* name;
    QSize picture;
    QPoint centreOffset;
    bool hVisible, vVisible;
    int hMaximum, vMaximum;
    bool wholePictureVisible;
};

class ViewerLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ViewerLayoutTable, PlacesPictureAndBars)
{
    const LayoutCase& c = GetParam();
    const viewer::ViewerLayout l = viewer::layoutViewer(Client, Bar, Bar, c.picture);
    EXPECT_EQ(l.viewport, QRect(0, 0, 1264, 1008));
    EXPECT_EQ(l.hScroll, QRect(0, 1008, 1264, Bar));
    EXPECT_EQ(l.vScroll, QRect(1264, 0, Bar, 1008));
    EXPECT_EQ(l.centreOffset, c.centreOffset);
    EXPECT_EQ(l.hVisible, c.hVisible);
    EXPECT_EQ(l.vVisible, c.vVisible);
    EXPECT_EQ(l.hMaximum, c.hMaximum);
    EXPECT_EQ(l.vMaximum, c.vMaximum);
    EXPECT_EQ(l.wholePictureVisible, c.wholePictureVisible);
}

// A bar is visible only for a maximum above 0, so an exact fit has none. The whole picture counts
// as visible only when it is smaller in both directions: 1263 x 1008 fails on its height. Odd free
// space rounds down, 863 / 2 giving 431.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerLayoutTable,
    ::testing::Values(
        LayoutCase{"SmallerBothWays", {400, 300}, {432, 354}, false, false, -864, -708, true},
        LayoutCase{"OddMarginRoundsDown", {401, 301}, {431, 353}, false, false, -863, -707, true},
        LayoutCase{"WiderOnly", {2000, 300}, {0, 354}, true, false, 736, -708, false},
        LayoutCase{"TallerOnly", {400, 3000}, {432, 0}, false, true, -864, 1992, false},
        LayoutCase{"ExactlyTheViewport", {1264, 1008}, {0, 0}, false, false, 0, 0, false},
        LayoutCase{"OnePixelNarrowerThanTheViewport", {1263, 1008}, {0, 0}, false, false, -1, 0, false},
        // Far beyond a 16-bit scroll range: still a plain maximum.
        LayoutCase{"FortyThousandWide", {40000, 500}, {0, 254}, true, false, 38736, -508, false},
        LayoutCase{"FortyThousandTall", {500, 40000}, {382, 0}, false, true, -764, 38992, false}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The new value is the old one plus half of delta, so 0 with a delta of 20 gives 10.
struct DragCase {
    const char* name;
    int value, maximum;
    float delta;
    // Empty when the step is ignored, which is different from a step that leaves the value where
    // it was.
    std::optional<int> expected;
};

class DragStepTable : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragStepTable, MovesAtHalfSpeedOrIgnoresTheStep)
{
    const DragCase& c = GetParam();
    EXPECT_EQ(viewer::dragScrollValue(c.value, c.maximum, c.delta), c.expected);
}

// Results from 0 to the maximum are accepted, both ends included; 5 - 10 = -5 is dropped, not
// raised to 0. A negative maximum leaves no valid value, so even a delta of 0 gives nothing, while
// a maximum of 0 still allows 0. Halves go to the even neighbour: 10.5 becomes 10 and 11.5 becomes
// 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragStepTable,
    ::testing::Values(
        DragCase{"Forward", 0, 100, 20, 10},
        DragCase{"Back", 30, 100, -20, 20},
        DragCase{"BackToZero", 10, 100, -20, 0},
        DragCase{"ForwardToTheMaximum", 90, 100, 20, 100},
        DragCase{"BelowZeroIsIgnoredNotClamped", 5, 100, -20, std::nullopt},
        DragCase{"AboveTheMaximumIsIgnoredNotClamped", 95, 100, 20, std::nullopt},
        DragCase{"PictureThatFitsNeverScrolls", 0, -50, 2, std::nullopt},
        DragCase{"PictureThatFitsStandingStill", 0, -50, 0, std::nullopt},
        DragCase{"ExactFitStandingStill", 0, 0, 0, 0},
        DragCase{"HalfRoundsToEvenDown", 10, 100, 1, 10},
        DragCase{"HalfRoundsToEvenUp", 11, 100, 1, 12},
        DragCase{"WideScrollRange", 30000, 38736, 10000, 35000}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST(ViewerTitle, NamesFileAndSizeWithTheHintOnlyWhileBrowsing)
{
    // With false as the last argument the hint on the right-click menu follows the size; with true
    // the title ends after the size.
    EXPECT_EQ(viewer::viewerTitle(QStringLiteral("a.jpg"), {640, 480}, false),
              QStringLiteral("a.jpg   640×480　　右クリック:ポップアップメニュー"));
    EXPECT_EQ(viewer::viewerTitle(QStringLiteral("a.jpg"), {640, 480}, true), QStringLiteral("a.jpg   640×480"));
}

TEST(FullPath, JoinsWithOneSeparator)
{
    EXPECT_EQ(viewer::fullPath(QStringLiteral("/photos"), QStringLiteral("a.jpg")), QStringLiteral("/photos/a.jpg"));
    // The root already ends in a separator, so a second one must not be added.
    EXPECT_EQ(viewer::fullPath(QStringLiteral("/"), QStringLiteral("a.jpg")), QStringLiteral("/a.jpg"));
}

struct ExtensionCase {
    const char* name;
    QString typed;
    Qt::CaseSensitivity cs;
    QString expected;
};

class ExtensionRuleTable : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionRuleTable, AppendsThePicturesExtensionWhereTheNameEndsOtherwise)
{
    const ExtensionCase& c = GetParam();
    const ChosenName got = viewer::applyExtensionRule(
        QStringLiteral("a.jpg"), {QStringLiteral("/p/") + c.typed, c.typed}, c.cs);
    EXPECT_EQ(got.title, c.expected);
    // Path and title have to change together, or the file would be written under another name than
    // the one reported.
    EXPECT_EQ(got.path, QStringLiteral("/p/") + c.expected);
}

// The main window compares without regard to case, the viewer exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtensionRuleTable,
    ::testing::Values(
        ExtensionCase{"MainNoExtension", QStringLiteral("b"), Qt::CaseInsensitive, QStringLiteral("b.jpg")},
        ExtensionCase{"MainOtherExtension", QStringLiteral("b.bmp"), Qt::CaseInsensitive, QStringLiteral("b.bmp.jpg")},
        ExtensionCase{"MainSameExtensionOtherCase", QStringLiteral("B.JPG"), Qt::CaseInsensitive, QStringLiteral("B.JPG")},
        ExtensionCase{"MainSameExtension", QStringLiteral("b.jpg"), Qt::CaseInsensitive, QStringLiteral("b.jpg")},
        ExtensionCase{"ViewerNoExtension", QStringLiteral("b"), Qt::CaseSensitive, QStringLiteral("b.jpg")},
        ExtensionCase{"ViewerOtherExtension", QStringLiteral("b.bmp"), Qt::CaseSensitive, QStringLiteral("b.bmp.jpg")},
        ExtensionCase{"ViewerSameExtensionOtherCase", QStringLiteral("B.JPG"), Qt::CaseSensitive, QStringLiteral("B.JPG.jpg")},
        ExtensionCase{"ViewerSameExtension", QStringLiteral("b.jpg"), Qt::CaseSensitive, QStringLiteral("b.jpg")}),
    [](const ::testing::TestParamInfo<ExtensionCase>& info) { return std::string(info.param.name); });

TEST(SaveFolderComparison, ComparesTheFoldersOfBothPaths)
{
    const QString picture = QStringLiteral("/photos/a.jpg");
    const QString name = QStringLiteral("a.jpg");
    const ChosenName same{QStringLiteral("/photos/copy.jpg"), QStringLiteral("copy.jpg")};
    const ChosenName other{QStringLiteral("/photos/sub/copy.jpg"), QStringLiteral("copy.jpg")};
    // Differs from the picture's folder only in case, so the comparison mode alone decides the
    // result.
    const ChosenName otherCase{QStringLiteral("/Photos/copy.jpg"), QStringLiteral("copy.jpg")};
    EXPECT_TRUE(viewer::sameFolder(picture, name, same, Qt::CaseSensitive));
    // Ignoring case is the more lenient mode, and the sub-folder still counts as a different
    // folder.
    EXPECT_FALSE(viewer::sameFolder(picture, name, other, Qt::CaseInsensitive));
    EXPECT_TRUE(viewer::sameFolder(picture, name, otherCase, Qt::CaseInsensitive));
    EXPECT_FALSE(viewer::sameFolder(picture, name, otherCase, Qt::CaseSensitive));
    // The root folder.
    EXPECT_TRUE(viewer::sameFolder(QStringLiteral("/a.jpg"), name, {QStringLiteral("/b.jpg"), QStringLiteral("b.jpg")},
                                   Qt::CaseSensitive));
}

} // namespace
