// Sprites: the pictures interface images show. A sprite resource is read once; one that is
// missing, damaged or of a kind that cannot be drawn is said once and leaves its image plain.
// A picture is fitted into its image keeping its aspect, takes the image's colour and fades, and
// is cut by the image's fill.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Three of the colours have three numbers and "helmet" has four, so one readable resource covers
// both forms a colour may take.
const char* SKIN = R"({"kind": "skinIcon", "template": "Player00", "colors": {
    "skin": [1, 0.8, 0.65], "helmet": [1, 1, 1, 1], "shirt": [0.9, 0.1, 0.1], "legs": [0.1, 0.1, 0.2]}})";

// Gives each test an empty sprite library and a canvas drawn one unit to a pixel. A test writes
// its resources as JSON into its own folder with Write, points the content at that folder with
// UseFolder, places an image with ImageAt, and reads what is drawn from the list Frame returns.
// The library and the content root outlive a test, so both are put back afterwards.
class SpriteTest : public testsupport::EngineFixture {
protected:
    // The library is shared by all tests and keeps what it has read, so without the Clear a test
    // could be handed the picture an earlier one read under the same path.
    void SetUp() override {
        EngineFixture::SetUp();
        SpriteLibrary::Clear();
        Camera::SetScreenSize(400, 400);
        canvasObject = SceneObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>()->referenceResolution = {400, 400};  // a canvas unit is a pixel
        canvasObject->AddComponent<RectTransform>();
    }
    void TearDown() override {
        // Pictures read from this test's folder must not be found by the next test, which may use
        // the same path with other text.
        SpriteLibrary::Clear();
        // Without this the content root would still point at this test's own folder after the test
        // has ended.
        Assets::Get().SetContentRoot(RR_CONTENT_DIR);
        Camera::SetScreenSize(1080, 1920);
        EngineFixture::TearDown();
    }

    // Takes the resource's path without its extension: "Sprites/Icons/Coin" becomes
    // resources/Sprites/Icons/Coin.json in the test's folder. The text goes in unchecked, so
    // damaged JSON can be written too.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = dir / "resources" / (path + ".json");
        // An output stream creates a file but not the folders above it; without this step the file
        // would silently not be written.
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(file) << text;
    }
    void UseFolder() { Assets::Get().SetContentRoot(dir.Path()); }
    // Both anchors sit on the canvas's bottom left corner, which makes the anchored position the
    // image's centre in pixels: centre (200, 200) with size (100, 100) covers 150 to 250 both
    // ways.
    Image* ImageAt(Vec2 centre, Vec2 size, const std::string& sprite, Color color = {1, 1, 1, 1}) {
        SceneObject* o = SceneObject::Create("image");
        o->GetNode().SetParent(&canvasObject->GetNode(), false);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        auto* image = o->AddComponent<Image>();
        image->sprite = sprite;
        image->color = color;
        return image;
    }
    // Layout comes first because the drawing uses the rectangles it works out; a size or scale
    // changed since the last frame would not show otherwise. Each call fills a new list, so vertex
    // counts are those of a single frame.
    DrawList Frame() {
        DrawList list;
        UiSystem::Layout();
        UiSystem::AppendTo(list);
        return list;
    }
    // Counts messages, not occurrences: the comparison adds 1 for a message that holds the text,
    // however often it holds it.
    int WarningsAbout(const std::string& what) const {
        int n = 0;
        for (const std::string& m : log.Messages(spdlog::level::warn)) n += m.find(what) != std::string::npos;
        return n;
    }

    // GoogleTest builds a new fixture for each test, so the folder and the captured messages
    // belong to one test and the warning counts do not add up across cases.
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    SceneObject* canvasObject = nullptr;
};

// ---- reading ----

struct ReadCase {
    // Becomes the end of the test's name, so it must be unique among the cases and made of
    // letters, digits and underscores.
    const char* what;
    const char* text;  // nullptr: no file at all
    // Serves as the file to write, the sprite to show and the text to look for in the log, so the
    // warning has to name the path as the image gave it.
    const char* path;
    const char* why;  // in the one warning
};

class SpriteReadTest : public SpriteTest, public testing::WithParamInterface<ReadCase> {};

// Each case is asked for through three frames and then once directly. A single warning after all
// that means the failure itself is remembered, not only a successful read.
TEST_P(SpriteReadTest, AResourceThatCannotBeDrawnIsSaidOnceAndItsImageStaysPlain) {
    const ReadCase& c = GetParam();
    if (c.text) Write(c.path, c.text);
    UseFolder();
    // The channels differ from one another and from white, so a swapped channel or a lost colour
    // would be noticed.
    ImageAt({200, 200}, {100, 100}, c.path, {1, 0.5f, 0, 1});
    for (int frame = 0; frame < 3; ++frame) {
        DrawList list = Frame();
        // The plain colour: the rectangle's four corners in the image's colour.
        ASSERT_EQ(list.uiVertices.size(), 4u);
        EXPECT_EQ(list.uiVertices[0].color, (Color{1, 0.5f, 0, 1}));
        // Vertices 0 and 2 are opposite corners: 200 - 50 = 150 and 200 + 50 = 250.
        EXPECT_EQ(list.uiVertices[0].position, Vec2(150, 150));
        EXPECT_EQ(list.uiVertices[2].position, Vec2(250, 250));
    }
    // Asked before the warnings are counted, so this request too is covered by the count of one.
    EXPECT_EQ(SpriteLibrary::Get(c.path), nullptr);
    EXPECT_EQ(WarningsAbout(c.path), 1) << "once, not once a frame";
    // When the expected reason is not found, the last message logged is shown instead, which tells
    // what was said.
    EXPECT_EQ(WarningsAbout(c.why), 1) << (log.Messages().empty() ? "" : log.Messages().back());
}

// The cases go from the path and the file inwards to the kind, the colours and the template. A
// case about one colour or the template keeps the other parts valid, so just one thing can be
// complained of. The cases about the kind have empty colours as well, and since a single warning
// is allowed, the kind has to be judged before the colours.
INSTANTIATE_TEST_SUITE_P(
    Resources, SpriteReadTest,
    testing::Values(
        ReadCase{"missing", nullptr, "Sprites/Icons/Nowhere", "is not in the content"},
        ReadCase{"outside", nullptr, "../Sprites/Icons/Coin", "is no resource path"},
        ReadCase{"damaged", R"({"kind": "coinIcon", "colors": {"rim": [1, 0)", "Sprites/Icons/Coin",
                 "is not valid JSON"},
        ReadCase{"not_an_object", "[1, 2, 3]", "Sprites/Icons/Coin", "is not a JSON object"},
        ReadCase{"no_kind", R"({"colors": {}})", "Sprites/Icons/Coin", "has no \"kind\" string"},
        ReadCase{"kind_a_number", R"({"kind": 3, "colors": {}})", "Sprites/Icons/Coin",
                 "has no \"kind\" string"},
        ReadCase{"unknown_kind", R"({"kind": "dragonIcon", "colors": {}})", "Sprites/Icons/Dragon",
                 "is of the unknown kind 'dragonIcon'"},
        ReadCase{"colours_a_list", R"({"kind": "giftIcon", "colors": [[1, 0, 0], [0, 1, 0]]})",
                 "Sprites/Icons/Gift", "has no \"colors\" object"},
        ReadCase{"colour_missing", R"({"kind": "giftIcon", "colors": {"box": [1, 0, 0]}})",
                 "Sprites/Icons/Gift", "has no colour 'ribbon' (a giftIcon needs box, ribbon)"},
        ReadCase{"colour_a_name", R"({"kind": "giftIcon", "colors": {"box": "red", "ribbon": [1, 1, 0]}})",
                 "Sprites/Icons/Gift", "has the colour 'box' as \"red\""},
        ReadCase{"colour_too_short",
                 R"({"kind": "giftIcon", "colors": {"box": [1, 0], "ribbon": [1, 1, 0]}})",
                 "Sprites/Icons/Gift", "has the colour 'box' as [1,0]"},
        ReadCase{"colour_of_strings",
                 R"({"kind": "keyIcon", "colors": {"metal": ["1", "1", "0"], "shade": [1, 1, 0]}})",
                 "Sprites/Icons/Key", "not [r, g, b] or [r, g, b, a] numbers"},
        ReadCase{"template_a_number",
                 R"({"kind": "skinIcon", "template": 3, "colors": {"skin": [1, 1, 1], "helmet": [1, 1, 1],
                     "shirt": [1, 1, 1], "legs": [1, 1, 1]}})",
                 "Sprites/Skins/Player99", "has 'template' as 3, not a string"}),
    [](const testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.what); });

TEST_F(SpriteTest, AResourceIsReadOnceAndItsPictureKept) {
    Write("Sprites/Skins/Player00", SKIN);
    UseFolder();
    const Sprite* sprite = SpriteLibrary::Get("Sprites/Skins/Player00");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->kind, "skinIcon");
    EXPECT_FALSE(sprite->indices.empty());
    // Three indices make a triangle, so a remainder would mean a broken last one.
    EXPECT_EQ(sprite->indices.size() % 3, 0u);
    for (std::uint32_t i : sprite->indices) ASSERT_LT(i, sprite->vertices.size());
    // The picture is in its box; only its soft edges reach out of it, by a pixel.
    for (const SpriteVertex& v : sprite->vertices) {
        // The picture's box is 1 high and as wide as its aspect. A soft edge is kept apart in the
        // fringe, so the position itself must stay inside the box even for a vertex of an edge.
        EXPECT_GE(v.at.x, 0);
        EXPECT_LE(v.at.x, sprite->aspect);
        EXPECT_GE(v.at.y, 0);
        EXPECT_LE(v.at.y, 1);
        EXPECT_LE(glm::length(v.fringe), 2.5f + 1e-4f);
        if (v.fringe != Vec2(0, 0)) {
            // A vertex that is pushed outwards must be transparent, so the colour fades out across
            // the edge. Extent relies on this to tell the picture from its soft edges.
            EXPECT_EQ(v.color.a, 0);
        }
    }
    // Changed or gone on disk: the picture read first stays.
    std::filesystem::remove(dir / "resources" / "Sprites" / "Skins" / "Player00.json");
    // Compares the pointers, not the contents: the very same sprite must be handed out although
    // its file is gone.
    EXPECT_EQ(SpriteLibrary::Get("Sprites/Skins/Player00"), sprite);
    // Has to come before the Clear, because the next request finds no file and a missing file is
    // warned about.
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty());
    // A new session reads the content again.
    SpriteLibrary::Clear();
    EXPECT_EQ(SpriteLibrary::Get("Sprites/Skins/Player00"), nullptr);
}

TEST_F(SpriteTest, EveryPictureOfTheContentAndEveryIconOfTheCatalogueCanBeDrawn) {
    Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    const std::filesystem::path sprites = std::filesystem::path(RR_CONTENT_DIR) / "resources" / "Sprites";
    std::set<std::string> kinds;
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sprites)) {
        // The walk also yields the folders themselves, which are no sprites.
        if (!entry.is_regular_file()) continue;
        std::string path =
            std::filesystem::relative(entry.path(), sprites.parent_path()).replace_extension().string();
        SCOPED_TRACE(path);
        const Sprite* sprite = SpriteLibrary::Get(path);
        // Stops the test here, as the next line reads the sprite's kind.
        ASSERT_NE(sprite, nullptr);
        kinds.insert(sprite->kind);
        ++count;
    }
    const std::vector<std::string> all = SpriteLibrary::Kinds();
    // Comparing sets works both ways: it fails for a kind that no file uses and for a file whose
    // kind is not in the list.
    EXPECT_EQ(kinds, std::set<std::string>(all.begin(), all.end())) << "every kind is used by some picture";
    // The prizes' icons, by the paths the screens name.
    for (const char* icon : {"Coin", "Key", "Chest", "ChestOpen", "Cup", "Gift"})
        EXPECT_NE(SpriteLibrary::Get(std::string("Sprites/Icons/") + icon), nullptr) << icon;
    for (const char* list : {"Lists/PlayerList", "Lists/BossList"}) {
        std::shared_ptr<const data::Json> doc = Assets::Get().LoadResource(list);
        ASSERT_NE(doc, nullptr) << list;
        // A list is an object whose values are arrays of entries. An entry without an "iconSprite"
        // string makes the JSON library throw, which GoogleTest reports as a failure.
        for (const auto& [key, entries] : doc->items())
            for (const auto& entry : entries)
                EXPECT_NE(SpriteLibrary::Get(entry.at("iconSprite").get<std::string>()), nullptr)
                    << entry.dump();
    }
    // Comes last so that it covers the files, the named icons and the lists together.
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty());
}

// ---- drawing ----

// The drawn vertices of the picture itself, without its soft edges (transparent).
Rect Extent(const DrawList& list) {
    // Starts inside out, so the first visible vertex sets both corners. With no visible vertex it
    // stays that way, and the checks for a least size then fail instead of passing on an empty
    // picture.
    Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const UiVertex& v : list.uiVertices)
        if (v.color.a > 0) {
            r.min = glm::min(r.min, v.position);
            r.max = glm::max(r.max, v.position);
        }
    return r;
}

TEST_F(SpriteTest, APictureFitsItsImageKeepingItsAspectCentred) {
    Write(
        "Sprites/Icons/Coin",
        R"({"kind": "coinIcon", "colors": {"rim": [1, 0.6, 0], "face": [1, 0.8, 0.2], "mark": [1, 0.7, 0]}})");
    UseFolder();
    Image* image = ImageAt({200, 200}, {300, 100}, "Sprites/Icons/Coin");
    struct Case {
        Vec2 size;
        Rect box;  // the square the coin is drawn in
    } cases[] = {{{300, 100}, {{150, 150}, {250, 250}}},
                 {{100, 300}, {{150, 150}, {250, 250}}},
                 {{200, 200}, {{100, 100}, {300, 300}}}};
    // One image is resized from case to case. The shorter side decides: 300 x 100 and 100 x 300
    // both give a square of 100 about (200, 200), which is 150 to 250.
    for (const Case& c : cases) {
        image->GetComponent<RectTransform>()->sizeDelta = c.size;
        DrawList list = Frame();
        Rect drawn = Extent(list);
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y);
        // The coin reaches nearly across its square, and not past it.
        EXPECT_GE(drawn.min.x, c.box.min.x - 0.01f);
        EXPECT_LE(drawn.max.x, c.box.max.x + 0.01f);
        EXPECT_GE(drawn.min.y, c.box.min.y - 0.01f);
        EXPECT_LE(drawn.max.y, c.box.max.y + 0.01f);
        // The bounds above would also accept a coin drawn far too small; this asks for more than
        // 88 pixels in a square of 100.
        EXPECT_GT(drawn.Size().x, 0.88f * c.box.Size().x);
        EXPECT_GT(drawn.Size().y, 0.88f * c.box.Size().y);
        EXPECT_NEAR(drawn.Center().x, 200, 1);
    }
    // Mirrored or not, cut by a fill or not, the soft edges lie a pixel outside the picture.
    image->GetComponent<RectTransform>()->sizeDelta = {200, 200};
    // A fill of 1 draws the picture uncut, while 0.999 goes through the cutting yet takes only 0.2
    // of the box's 200 pixels away, so both must give nearly the same edges.
    for (float mirror : {1.0f, -1.0f})
        for (float fill : {1.0f, 0.999f}) {
            SCOPED_TRACE(testing::Message() << "mirror " << mirror << ", fill " << fill);
            // One axis is flipped in either case, y for 1 and x for -1. An edge pushed out without
            // regard to the flip would land inside the picture.
            image->GetSceneObject().GetNode().SetLocalScale({mirror, -mirror, 1});
            image->fillMethod = Image::FillMethod::Vertical;
            image->fillAmount = fill;
            DrawList list = Frame();
            // The outer rectangle starts as the visible one and grows over all vertices, the
            // transparent ones included; the difference between the two is the soft edge.
            Rect inner = Extent(list), outer = inner;
            for (const UiVertex& v : list.uiVertices) {
                outer.min = glm::min(outer.min, v.position);
                outer.max = glm::max(outer.max, v.position);
            }
            EXPECT_NEAR(inner.Center().x, 200, 1);
            for (int axis = 0; axis < 2; ++axis) {
                EXPECT_NEAR(inner.min[axis] - outer.min[axis], 1, 0.05f);
                EXPECT_NEAR(outer.max[axis] - inner.max[axis], 1, 0.05f);
            }
        }
    image->fillMethod = Image::FillMethod::None;
    // Zoomed down to nothing (a panel about to zoom in): nothing at all, not a speck.
    image->GetSceneObject().GetNode().SetLocalScale({0, 0, 1});
    // The soft edge is measured in pixels on the screen, so it would not vanish by itself when the
    // picture shrinks to a point.
    EXPECT_TRUE(Frame().uiVertices.empty());
}

TEST_F(SpriteTest, APictureTakesItsImagesColourAndFade) {
    Write("Sprites/Skins/Player00", SKIN);
    UseFolder();
    Image* image = ImageAt({200, 200}, {200, 200}, "Sprites/Skins/Player00", {0.5f, 1, 0.25f, 0.8f});
    canvasObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
    const Sprite* sprite = SpriteLibrary::Get(image->sprite);
    ASSERT_NE(sprite, nullptr);
    DrawList list = Frame();
    // The loop below pairs drawn and own vertices by index, so the counts must agree before it
    // runs.
    ASSERT_EQ(list.uiVertices.size(), sprite->vertices.size());
    ASSERT_EQ(list.uiIndices.size(), sprite->indices.size());
    for (std::size_t i = 0; i < list.uiVertices.size(); ++i) {
        const Color& own = sprite->vertices[i].color;
        const Color& drawn = list.uiVertices[i].color;
        EXPECT_FLOAT_EQ(drawn.r, own.r * 0.5f);
        EXPECT_FLOAT_EQ(drawn.g, own.g);
        EXPECT_FLOAT_EQ(drawn.b, own.b * 0.25f);
        EXPECT_FLOAT_EQ(drawn.a, own.a * 0.4f);
        // The picture is made of coloured triangles alone and takes nothing from a texture.
        EXPECT_EQ(list.uiVertices[i].textured, 0);
    }
}

TEST_F(SpriteTest, AFillCutsThePictureWhereItCutsAPlainImage) {
    Write(
        "Sprites/Icons/Coin",
        R"({"kind": "coinIcon", "colors": {"rim": [1, 0.6, 0], "face": [1, 0.8, 0.2], "mark": [1, 0.7, 0]}})");
    UseFolder();
    // The picture's box is 100..300 both ways, its centre (200, 200).
    Image* image = ImageAt({200, 200}, {200, 200}, "Sprites/Icons/Coin");
    // Counted before any fill is set, to be compared with a full fill at the end.
    const std::size_t whole = Frame().uiVertices.size();
    using F = Image::FillMethod;
    struct Case {
        const char* what;
        F method;
        // As the cases show, 0 is the left and 1 the right for a horizontal fill, 0 the bottom and
        // 1 the top for a vertical one; for a turn, 0 is the bottom, 2 the top and 3 the left.
        int origin;
        bool clockwise;
        // A share of the box's side or of a full turn. A quarter from the right keeps 0.25 * 200 =
        // 50 pixels, so x runs from 250 to 300.
        float amount;
        Rect kept;  // the part of the box the fill keeps
    } cases[] = {
        {"half from the left", F::Horizontal, 0, true, 0.5f, {{100, 100}, {200, 300}}},
        {"a quarter from the right", F::Horizontal, 1, true, 0.25f, {{250, 100}, {300, 300}}},
        {"a quarter from the bottom", F::Vertical, 0, true, 0.25f, {{100, 100}, {300, 150}}},
        {"a quarter from the top", F::Vertical, 1, true, 0.25f, {{100, 250}, {300, 300}}},
        {"a quarter turn from the top, clockwise", F::Radial360, 2, true, 0.25f, {{200, 200}, {300, 300}}},
        {"a quarter turn from the top, counter-clockwise",
         F::Radial360,
         2,
         false,
         0.25f,
         {{100, 200}, {200, 300}}},
        {"a quarter turn from the left, clockwise", F::Radial360, 3, true, 0.25f, {{100, 200}, {200, 300}}},
    };
    // The same image serves all cases, so each sets all four fill values and nothing is left over
    // from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        DrawList list = Frame();
        ASSERT_FALSE(list.uiIndices.empty());
        // The one pixel leaves room for the soft edges, which are among the vertices checked here.
        const Rect margin{c.kept.min - Vec2(1, 1), c.kept.max + Vec2(1, 1)};
        for (const UiVertex& v : list.uiVertices)
            EXPECT_TRUE(margin.Contains(v.position)) << v.position.x << ", " << v.position.y;
        // The coin (nearly as wide as its box) fills most of what is kept, up to the cut.
        Rect drawn = Extent(list);
        // Looser than the 0.88 for a whole coin, because a cut off the centre meets a shorter part
        // of it: a circle filling the box is only about 173 of its 200 pixels high 50 pixels from
        // its centre.
        EXPECT_GT(drawn.Size().x, 0.75f * c.kept.Size().x);
        EXPECT_GT(drawn.Size().y, 0.75f * c.kept.Size().y);
    }
    // Three quarters of a turn from the bottom, clockwise: all but the bottom right quarter.
    image->fillMethod = F::Radial360;
    image->fillOrigin = 0;
    image->fillClockwise = true;
    image->fillAmount = 0.75f;
    DrawList threeQuarters = Frame();
    bool topLeft = false;
    for (const UiVertex& v : threeQuarters.uiVertices) {
        // Transparent vertices count too, and the slack is only a hundredth of a pixel, so not
        // even a soft edge may cross the cut.
        EXPECT_FALSE(v.position.x > 200.01f && v.position.y < 199.99f)
            << v.position.x << ", " << v.position.y;
        // The check above would pass on an empty list; a vertex well inside the top left quarter
        // shows that the picture is really there.
        topLeft = topLeft || (v.position.x < 150 && v.position.y > 250);
    }
    EXPECT_TRUE(topLeft);
    // Nothing filled draws nothing; all of it draws the picture uncut.
    image->fillAmount = 0;
    EXPECT_TRUE(Frame().uiVertices.empty());
    image->fillAmount = 1;
    // The method is still the radial one, so a full turn must leave the picture's vertices as they
    // are, with none added by the cut.
    EXPECT_EQ(Frame().uiVertices.size(), whole);
}

}  // namespace
