// Screenshots through the checks every save must pass.

#include "ZovImageFile.h"

#include "SavePathTests.h"

#include <QImage>

namespace {

// Colours that do not compress away, so that the file is larger than a page.
QImage picture()
{
    QImage image(96, 64, QImage::Format_RGB32);
    unsigned noise = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            noise = noise * 1103515245u + 12345u;
            image.setPixel(x, y, qRgb(2 * x, 3 * y, static_cast<int>(noise >> 24)));
        }
    return image;
}

std::vector<SavePath> imageSavePaths()
{
    return {savePath("Screenshot", "shot.jpg", [](const std::string& folder) {
        return ZovImageFile::writePng(picture(), QString::fromStdString(folder + "/shot.jpg"));
    })};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Shell, SavePathTest, ::testing::ValuesIn(imageSavePaths()), SavePathTest::Name);

TEST(ZovImageFile, WritesPngWhateverTheSuffixAndReadsBackTheSame)
{
    TempFolder folder("image");
    const std::string file = folder.path("shot.jpg");
    ASSERT_EQ(ZovImageFile::writePng(picture(), QString::fromStdString(file)), "");
    EXPECT_EQ(contents(file).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(QImage(QString::fromStdString(file), "PNG").convertToFormat(QImage::Format_RGB32), picture());
}
