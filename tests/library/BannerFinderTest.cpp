// Which file of a song's folder is taken for its banner.
#include "library/BannerFinder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Paths in files, named and chosen are relative to the song's folder; what only labels a failure.
struct Case {
    const char* what;
    std::vector<std::string> files;
    std::string named;
    std::string chosen;  // "" for none
};

TEST(BannerFinderTest, ChoosesTheNamedFileElseAPictureNamedLikeABanner) {
    // Where names compete, each row isolates one rule. By name alone a-bn.png would beat
    // z-banner.png, so the word banner has to rank first; BN.png beats bn.png because 'B' (66)
    // sorts below 'b' (98).
    const Case cases[] = {
        {"the named file", {"song.sm", "art.png", "banner.png"}, "art.png", "art.png"},
        {"named in another case", {"Art.PNG", "banner.png"}, "art.png", "Art.PNG"},
        {"named in a folder", {"pics/Top.jpg", "banner.png"}, "pics/top.jpg", "pics/Top.jpg"},
        {"the named one missing", {"banner.png"}, "gone.png", "banner.png"},
        {"nothing named", {"song.sm", "song-bn.jpg"}, "", "song-bn.jpg"},
        {"any case", {"BANNER.JPEG"}, "", "BANNER.JPEG"},
        {"a bitmap", {"bn.bmp"}, "", "bn.bmp"},
        {"banner before bn", {"a-bn.png", "z-banner.png"}, "", "z-banner.png"},
        {"then by name without case", {"b-bn.png", "A-bn.png", "c-bn.png"}, "", "A-bn.png"},
        {"then byte by byte", {"bn.png", "BN.png"}, "", "BN.png"},
        {"not a picture", {"banner.txt", "bn.ogg", "banner.png.bak"}, "", ""},
        {"not named like a banner", {"background.png", "jacket.jpg"}, "", ""},
        {"a folder is no file", {"banner.png/x"}, "banner.png", ""},
    };
    for (const Case& c : cases) {
        // Made anew in each pass, so a picture from an earlier row can't be chosen in this one.
        ScratchFolder folder;
        makeFolder("song");
        for (const std::string& file : c.files) {
            const size_t slash = file.rfind('/');
            // pics/Top.jpg needs song/pics first; banner.png/x turns banner.png itself into a
            // folder, which must not be chosen.
            if (slash != std::string::npos) makeFolder("song/" + file.substr(0, slash));
            writeFile("song/" + file, "x");
        }
        // No banner must stay an empty string, not become the bare folder "song/".
        const std::string expected = c.chosen.empty() ? "" : "song/" + c.chosen;
        EXPECT_EQ(findBanner("song", c.named), expected) << c.what;
        // A trailing slash on the folder must not be doubled in the result.
        EXPECT_EQ(findBanner("song/", c.named), c.chosen.empty() ? "" : "song/" + c.chosen) << c.what;
    }
}

TEST(BannerFinderTest, AFolderThatIsNotThereHasNoBanner) {
    ScratchFolder folder;
    EXPECT_EQ(findBanner("missing", "banner.png"), "");
}

}  // namespace
