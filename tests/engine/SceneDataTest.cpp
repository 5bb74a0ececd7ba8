/*
 * Checks the path from scene JSON to live objects and back. ParseSceneData turns JSON into a
 * SceneData, Instantiate builds the objects, sets their fields and links references by id, and
 * WriteSceneData gives JSON again; faults are gathered as problem strings on the way while the
 * rest still loads. Gadget and OrderProbe are the components the data fills in, and they must be
 * registered before their names are known. A second fixture puts levels, templates and resources
 * in a temporary folder and loads them by name through Assets, where asynchronous requests finish
 * when the loop is next stepped.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneData.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace engine::data;

namespace {

// Scene data stores the number, so these values are part of the format the tests use: "mood": 2
// reads as Angry.
enum class Mood { Calm = 0, Happy = 1, Angry = 2 };

// A component with one field of every kind the data can hold.
class Gadget : public Component {
public:
    // Tests rely on this default of 3: a Gadget whose data leaves count out, or gives it the wrong
    // type, must still hold it.
    int count = 3;
    float speed = 1.5f;
    bool armed = false;
    std::string label = "none";
    Mood mood = Mood::Calm;
    Vec3 offset{0, 0, 0};
    Color tint{1, 1, 1, 1};
    std::vector<int> steps;
    Ref<SceneObject> partner;
    // The same {"ref": "b"} gives partner the object and this field the Gadget on that object; the
    // field's type decides.
    Ref<Gadget> peer;
    std::vector<Ref<Gadget>> crew;
    DesignerEvent<> onFire;
    DesignerEvent<int> onCount;

    // fired, lastValue and switched are not registered as fields, so data neither sets nor writes
    // them; they show what an event called.
    int fired = 0;
    int lastValue = -1;
    std::vector<std::string>* awakeLog = nullptr;
    void Fire() { ++fired; }
    void SetValue(int v) { lastValue = v; }
    void SetLabel(const std::string& s) { label = s; }
    SceneObject* switched = nullptr;
    void Switch(SceneObject* o) { switched = o; }

    // The names given here are the ones the JSON must use. A type, field or operation that the
    // registry does not know ends up as a problem string, not an exception.
    static void Register() {
        ComponentRegistry::Get()
            .Add<Gadget>("Gadget")
            .Field("count", &Gadget::count)
            .Field("speed", &Gadget::speed)
            .Field("armed", &Gadget::armed)
            .Field("label", &Gadget::label)
            .Field("mood", &Gadget::mood)
            .Field("offset", &Gadget::offset)
            .Field("tint", &Gadget::tint)
            .Field("steps", &Gadget::steps)
            .Field("partner", &Gadget::partner)
            .Field("peer", &Gadget::peer)
            .Field("crew", &Gadget::crew)
            .Field("onFire", &Gadget::onFire)
            .Field("onCount", &Gadget::onCount)
            .Operation("Fire", &Gadget::Fire)
            .Operation("SetValue", &Gadget::SetValue)
            .Operation("SetLabel", &Gadget::SetLabel)
            .Operation("Switch", &Gadget::Switch);
    }
};

// Records the order in which the engine brings loaded components to life.
std::vector<std::string> g_order;
// Two of these pointing at each other show whether references are linked before Awake: whichever
// wakes first refers to one that has not woken yet.
class OrderProbe : public Component {
public:
    Ref<OrderProbe> other;
    // Stored during Awake, because a look at the reference after loading could not tell when it
    // was set.
    bool otherWasSetInAwake = false;
    void Awake() override {
        g_order.push_back(Name() + ".Awake");
        otherWasSetInAwake = other.IsAlive();
    }
    void OnEnable() override { g_order.push_back(Name() + ".OnEnable"); }
};

// Alpha refers forward to Beta, its own child, while Beta's data sets no fields, so its Gadget
// keeps its defaults until an event reaches it. The tint has three numbers and reads with alpha 1.
// Bindings with a fixed argument stand next to ones without, so both kinds are covered.
const char* SAMPLE = R"({"objects": [
  {"id": "a", "name": "Alpha", "tag": "Target", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
   "components": [{"type": "Gadget", "fields": {
      "count": 7, "speed": 2.25, "armed": true, "label": "hello", "mood": 2, "offset": [1, 0, -1],
      "tint": [0.5, 0.25, 1], "steps": [1, 2, 3], "partner": {"ref": "b"}, "peer": {"ref": "b"},
      "crew": [{"ref": "a"}, {"ref": "b"}],
      "onFire": [{"target": "b", "component": "Gadget", "operation": "Fire"},
                 {"target": "b", "component": "Gadget", "operation": "Switch", "argument": {"ref": "a"}}],
      "onCount": [{"target": "b", "component": "Gadget", "operation": "SetValue"},
                  {"target": "b", "component": "Gadget", "operation": "SetLabel", "argument": "fixed"}]}}],
   "children": [
     {"id": "b", "name": "Beta", "active": false, "scale": [2, 2, 2],
      "components": [{"type": "Gadget"}]}
   ]}
]})";

class SceneDataTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Gadget::Register();
        ComponentRegistry::Get().Add<OrderProbe>("OrderProbe").Field("other", &OrderProbe::other);
        // The list is global and would otherwise carry entries from one test into the next.
        g_order.clear();
    }
};

TEST_F(SceneDataTest, FieldsReferencesAndBindingsLoad) {
    SceneData d = ParseSceneData(Json::parse(SAMPLE), "sample.scene.json");
    EXPECT_TRUE(d.problems.empty());
    auto r = Instantiate(d, World::Get().ActiveScene());
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    ASSERT_EQ(r.roots.size(), 1u);
    SceneObject* alpha = r.roots[0];
    auto* g = alpha->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(alpha->Tag(), "Target");
    EXPECT_EQ(alpha->Layer(), 3);
    EXPECT_EQ(g->count, 7);
    EXPECT_FLOAT_EQ(g->speed, 2.25f);
    EXPECT_TRUE(g->armed);
    EXPECT_EQ(g->label, "hello");
    EXPECT_EQ(g->mood, Mood::Angry);
    EXPECT_EQ(g->tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(g->steps, (std::vector<int>{1, 2, 3}));
    SceneObject* beta = &alpha->GetNode().GetChild(0)->Owner();
    EXPECT_FALSE(beta->ActiveSelf());
    EXPECT_EQ(g->partner.Get(), beta);
    EXPECT_EQ(g->peer.Get(), beta->GetComponent<Gadget>());
    ASSERT_EQ(g->crew.size(), 2u);
    EXPECT_EQ(g->crew[0].Get(), g);
    auto* bg = beta->GetComponent<Gadget>();
    EXPECT_EQ(bg->count, 3);  // defaults of a new component
    g->onFire.Invoke();
    g->onCount.Invoke(42);
    EXPECT_EQ(bg->fired, 1);
    EXPECT_EQ(bg->lastValue, 42);  // the event's own argument
    EXPECT_EQ(bg->label, "fixed");  // the binding's fixed argument
    EXPECT_EQ(bg->switched, alpha);  // a scene object of the file as the argument
    EXPECT_NEAR(alpha->GetNode().Forward().x, 1.0f, 1e-5f);
}

TEST_F(SceneDataTest, WriteThenReadGivesTheSameScene) {
    auto first = Instantiate(ParseSceneData(Json::parse(SAMPLE), "sample"), World::Get().ActiveScene());
    Json written = WriteSceneData(first.roots);
    // The copy is built in a second scene while the first still exists, so a reference looked up
    // in the whole world instead of the document being loaded could land on the first set.
    auto second = Instantiate(ParseSceneData(written, "written"), World::Get().CreateScene("copy"));
    EXPECT_TRUE(second.problems.empty());
    EXPECT_EQ(WriteSceneData(second.roots), written);
    auto* g = second.roots[0]->GetComponent<Gadget>();
    auto* bg = second.roots[0]->GetNode().GetChild(0)->Owner().GetComponent<Gadget>();
    g->onCount.Invoke(5);
    EXPECT_EQ(bg->lastValue, 5);
    EXPECT_EQ(bg->label, "fixed");
    EXPECT_EQ(g->peer.Get(), bg);  // references point into the copy, not the original
    g->onFire.Invoke();
    EXPECT_EQ(bg->switched, second.roots[0]);  // and so does an object argument
}

TEST_F(SceneDataTest, ProblemsNameTheFileAndObjectPathAndTheRestLoads) {
    const char* broken = R"({"objects": [
      {"name": "Root", "components": [
        {"type": "Nope"},
        {"type": "Gadget", "fields": {"count": "seven", "colour": 1, "speed": 4, "peer": {"ref": "ghost"},
                                      "onFire": [{"target": "Root", "component": "Gadget", "operation": "Explode"},
                                                 {"target": "Root", "component": "Gadget", "operation": "Switch", "argument": 5}]}}],
       "children": [{"name": "Kid", "components": [{"type": "Gadget", "fields": {"label": "kept"}}]}]}
    ]})";
    SceneData d = ParseSceneData(Json::parse(broken), "broken.scene.json");
    auto r = Instantiate(d, World::Get().ActiveScene());
    // Problems come from the parse and from building; joining the two lists keeps the test from
    // fixing which step reports which.
    std::vector<std::string> all = d.problems;
    all.insert(all.end(), r.problems.begin(), r.problems.end());
    auto has = [&](const std::string& text) {
        return std::any_of(all.begin(), all.end(), [&](auto& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("broken.scene.json: Root: unknown component 'Nope'"));
    EXPECT_TRUE(has("broken.scene.json: Root: unknown field 'colour' of Gadget"));
    EXPECT_TRUE(has("broken.scene.json: Root: field 'count' of Gadget has the wrong type"));
    EXPECT_TRUE(has("broken.scene.json: Root: dangling reference to 'ghost'"));
    EXPECT_TRUE(has("unknown operation 'Gadget.Explode'"));
    EXPECT_TRUE(has("'Gadget.Switch' needs an object as its argument"));
    auto* g = r.roots[0]->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, 3);  // wrong type keeps the default
    EXPECT_FLOAT_EQ(g->speed, 4.0f);
    EXPECT_EQ(r.roots[0]->GetNode().GetChild(0)->Owner().GetComponent<Gadget>()->label, "kept");
}

// Y comes later in the text than X, so X can see it in Awake only if both objects are built and
// linked first. Bringing up one object at a time would give X.Awake, X.OnEnable, Y.Awake,
// Y.OnEnable.
TEST_F(SceneDataTest, EveryAwakeRunsBeforeAnyOnEnableWithReferencesAlreadySet) {
    const char* doc = R"({"objects": [
      {"id": "x", "name": "X", "components": [{"type": "OrderProbe", "fields": {"other": {"ref": "y"}}}]},
      {"id": "y", "name": "Y", "components": [{"type": "OrderProbe", "fields": {"other": {"ref": "x"}}}]}]})";
    auto r = Instantiate(ParseSceneData(Json::parse(doc), "order"), World::Get().ActiveScene());
    EXPECT_EQ(g_order, (std::vector<std::string>{"X.Awake", "Y.Awake", "X.OnEnable", "Y.OnEnable"}));
    EXPECT_TRUE(r.roots[0]->GetComponent<OrderProbe>()->otherWasSetInAwake);
}

// Adds a content folder on disk. Scenes are named without "levels/" and ".scene.json", templates
// without "templates/" and ".prefab.json", and resources by their path below "resources" without
// ".json".
class AssetsTest : public SceneDataTest {
protected:
    testsupport::TempDir dir;
    void SetUp() override {
        SceneDataTest::SetUp();
        std::filesystem::create_directories(dir / "levels");
        std::filesystem::create_directories(dir / "templates");
        std::filesystem::create_directories(dir / "resources/Physics");
        Write("levels/level_0010.scene.json", SAMPLE);
        Write("templates/Puck.prefab.json",
              R"({"objects": [{"name": "Puck", "tag": "Disk", "components": [{"type": "Gadget"}]}]})");
        Write("resources/Physics/DiskPhysic_Mat.json", R"({"bounciness": 1})");
        // Lies in the content root but outside the three folders, so "../secret" as a resource
        // name would reach a real file if it were simply joined to the path.
        Write("secret.json", R"({"password": 1})");
        // Set once the files are there; the tests that write more files set it again before they
        // load.
        Assets::Get().SetContentRoot(dir.Path());
    }
    // Assets is one shared object, so it must let go of this folder before the next test and
    // before dir goes away with the fixture.
    void TearDown() override {
        Assets::Get().Clear();
        SceneDataTest::TearDown();
    }
    // The stream is closed at the end of the statement, so the text is on disk for the next load.
    // No folders are made here: rel must lie in one that SetUp created.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

TEST_F(AssetsTest, AsyncSceneLoadCompletesOnTheNextFrame) {
    loop.Step();
    auto load = Assets::Get().LoadSceneAsync("level_0010", 100);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(World::Get().FindScene("level_0010"), nullptr);
    loop.Step();
    ASSERT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed());
    ASSERT_NE(load->GetScene(), nullptr);
    EXPECT_EQ(load->GetScene()->RootObjects().size(), 1u);
    auto unload = Assets::Get().UnloadSceneAsync(load->GetScene());
    loop.Step();
    EXPECT_TRUE(unload->IsDone());
    // The operation gives null once its scene is unloaded, so a kept operation does not lead to a
    // dead scene.
    EXPECT_EQ(load->GetScene(), nullptr);
}

TEST_F(AssetsTest, TemplatesGiveFreshCopies) {
    auto* parent = SceneObject::Create("parent");
    parent->GetNode().SetPosition({10, 0, 0});
    SceneObject* a = Assets::Get().Instantiate("Puck", &parent->GetNode());
    SceneObject* b = Assets::Get().Instantiate("Puck");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Tag(), "Disk");
    EXPECT_NEAR(a->GetNode().Position().x, 10.0f, 1e-5f);
    // Changes one instance only; the other still holding 3 shows that they share no state.
    a->GetComponent<Gadget>()->count = 99;
    EXPECT_EQ(b->GetComponent<Gadget>()->count, 3);
    EXPECT_TRUE(Assets::Get().ReleaseInstance(a));
    // Release accepts what Assets made and turns down parent, which was created by hand and is
    // needed again below.
    EXPECT_FALSE(Assets::Get().ReleaseInstance(parent));
    // The released object leaves with this step, so of the two Gadgets only b's is still found.
    loop.Step();
    EXPECT_EQ(World::Get().FindObjectsOfType<Gadget>().size(), 1u);

    auto op = Assets::Get().InstantiateAsync("Puck", &parent->GetNode());
    loop.Step();
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(op->Result()->GetNode().Parent(), &parent->GetNode());
}

TEST_F(AssetsTest, NamesThatCouldLeaveTheContentFolderAreRefused) {
    testsupport::LogCapture log;
    // Scene and template names are plain names: the slash in "levels/level_0010" is refused
    // although such a level exists. A refusal comes back as a failed operation or a null, not an
    // exception.
    for (std::string bad : {"../secret", "levels/level_0010", "/etc/passwd", "..", ""}) {
        auto load = Assets::Get().LoadSceneAsync(bad);
        loop.Step();
        EXPECT_TRUE(load->Failed()) << bad;
        EXPECT_EQ(Assets::Get().Instantiate(bad), nullptr) << bad;
    }
    EXPECT_TRUE(log.Contains("refused scene name '../secret'"));
    EXPECT_EQ(Assets::Get().LoadResource("../secret"), nullptr);
    // Resource names may hold slashes, so ".." has to be noticed in the middle too: from
    // resources/Physics, two steps up is the root where secret.json lies.
    EXPECT_EQ(Assets::Get().LoadResource("Physics/../../secret"), nullptr);
    auto mat = Assets::Get().LoadResource("Physics/DiskPhysic_Mat");
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ((*mat)["bounciness"], 1);
}

TEST_F(AssetsTest, HigherPriorityInstantiatesFirstWithinAFrame) {
    loop.Step();
    auto low = Assets::Get().LoadSceneAsync("level_0010", 0);
    auto high = Assets::Get().LoadSceneAsync("level_0010", 100);
    loop.Step();
    ASSERT_TRUE(low->IsDone() && high->IsDone());
    // The handle tells which scene was made first: high was asked for second but has the lower
    // one.
    EXPECT_LT(high->GetScene()->Handle(), low->GetScene()->Handle());
}

}  // namespace

namespace {

TEST_F(AssetsTest, TemplateEntriesExpandWithOverridesAndSeparateIds) {
    // Both ids are local to the template. Two instances in one scene make "inner" occur twice, and
    // the copies have to be told apart for peer and onFire to reach the right one.
    Write("templates/Pair.prefab.json", R"({"objects": [{"id": "root", "name": "Pair", "components": [
        {"type": "Gadget", "fields": {"count": 1, "label": "base", "peer": {"ref": "inner"},
                                      "onFire": [{"target": "inner", "component": "Gadget", "operation": "Fire"}]}}],
      "children": [{"id": "inner", "name": "Inner", "components": [{"type": "Gadget"}]}]}]})");
    // A's component entry changes the template's Gadget instead of standing apart from it: label
    // is replaced and count stays. The last entry names no existing template and leaves no root,
    // hence two roots and not three.
    Write("levels/stage.scene.json", R"({"objects": [
      {"template": "Pair", "id": "a", "name": "A", "position": [5, 0, 0],
       "components": [{"type": "Gadget", "fields": {"label": "mine"}}],
       "children": [{"name": "Extra"}]},
      {"template": "Pair", "id": "b", "name": "B"},
      {"template": "Nope", "name": "Missing"}]})");
    Assets::Get().SetContentRoot(dir.Path());
    testsupport::LogCapture log;
    Scene* scene = Assets::Get().LoadScene("stage");
    ASSERT_NE(scene, nullptr);
    auto roots = scene->RootObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_TRUE(log.Contains("template 'Nope' is not in the content"));
    auto* a = roots[0]->GetComponent<Gadget>();
    auto* b = roots[1]->GetComponent<Gadget>();
    EXPECT_EQ(roots[0]->Name(), "A");
    EXPECT_EQ(roots[0]->GetNode().Position(), Vec3(5, 0, 0));
    EXPECT_EQ(a->label, "mine");  // overridden
    EXPECT_EQ(a->count, 1);       // kept from the template
    EXPECT_EQ(b->label, "base");
    ASSERT_EQ(roots[0]->GetNode().ChildCount(), 2u);  // the template's child, then the entry's
    EXPECT_EQ(roots[0]->GetNode().GetChild(1)->Owner().Name(), "Extra");
    // Each instance's references stay inside it.
    EXPECT_EQ(&a->peer->GetSceneObject(), &roots[0]->GetNode().GetChild(0)->Owner());
    EXPECT_EQ(&b->peer->GetSceneObject(), &roots[1]->GetNode().GetChild(0)->Owner());
    // A's event must count on A's own Inner, giving 1 there and 0 on B's.
    a->onFire.Invoke();
    EXPECT_EQ(a->peer->fired, 1);
    EXPECT_EQ(b->peer->fired, 0);
}

TEST_F(AssetsTest, ATemplatesRootAnswersToTheInstanceId) {
    // The template calls its root "me" while the scene calls the instance "first". Both ids have
    // to lead to the same object, one used inside the template and the other from a separate
    // entry.
    Write("templates/Self.prefab.json", R"({"objects": [{"id": "me", "name": "Self", "components": [
        {"type": "Gadget", "fields": {"partner": {"ref": "me"}}}]}]})");
    Write("levels/two.scene.json", R"({"objects": [
      {"template": "Self", "id": "first"},
      {"name": "Holder", "components": [{"type": "Gadget", "fields": {"peer": {"ref": "first"}}}]}]})");
    Assets::Get().SetContentRoot(dir.Path());
    Scene* scene = Assets::Get().LoadScene("two");
    auto roots = scene->RootObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetComponent<Gadget>()->partner.Get(), roots[0]);
    EXPECT_EQ(roots[1]->GetComponent<Gadget>()->peer.Get(), roots[0]->GetComponent<Gadget>());
}

}  // namespace

namespace {

// A component that cannot be made: its constructor throws, as one that fails to allocate would.
class Unbuildable : public Component {
public:
    Unbuildable() { throw std::runtime_error("no room"); }
};

// Only the parse is run, and each case puts its faulty entry ahead of a good one. The fault must
// become a problem string, and "After" must still be read.
TEST_F(AssetsTest, MalformedTemplateContentIsAProblemOfItsObjectNeverAThrow) {
    struct Case {
        const char* what;
        const char* templateText;  // templates/Bad.prefab.json
        const char* entry;         // the scene's entry that uses it (or misuses a name)
        // A part of the expected message. In the last case it holds no object name, as the entry's
        // own name is the number 7.
        const char* problem;
    } cases[] = {
        {"a template whose root is not an object", R"({"objects": [5]})",
         R"({"template": "Bad", "name": "A", "position": [1, 0, 0]})",
         "stage.scene.json: A: template 'Bad' must begin with an object"},
        {"a template component that is not an object",
         R"({"objects": [{"name": "Bad", "components": ["Gadget"]}]})",
         R"({"template": "Bad", "name": "A", "components": [{"type": "Gadget", "fields": {"count": 9}}]})",
         "stage.scene.json: A: a component needs a \"type\" string"},
        {"a template component whose type is not a string",
         R"({"objects": [{"name": "Bad", "components": [{"type": 5}]}]})",
         R"({"template": "Bad", "name": "A", "components": [{"type": "Gadget"}]})",
         "stage.scene.json: A: a component needs a \"type\" string"},
        {"a missing template on an entry whose name is not a string", R"({"objects": [{"name": "Bad"}]})",
         R"({"template": "Nope", "name": 7})", "template 'Nope' is not in the content"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("templates/Bad.prefab.json", c.templateText);
        Write("levels/stage.scene.json", std::string(R"({"objects": [)") + c.entry +
                                             R"(, {"name": "After", "components": [{"type": "Gadget"}]}]})");
        // The cases write to the same two files, so the root is set again after each rewrite.
        Assets::Get().SetContentRoot(dir.Path());
        SceneData d;
        ASSERT_NO_THROW(d = ParseSceneFile((dir / "levels/stage.scene.json").string(), "stage.scene.json"));
        EXPECT_TRUE(std::any_of(d.problems.begin(), d.problems.end(),
                                [&](const std::string& p) { return p.find(c.problem) != std::string::npos; }))
            << (d.problems.empty() ? "no problem recorded" : d.problems.front());
        // Asserted first, because back() needs a list that is not empty. It gives the entry after
        // the faulty one, whether or not that one left a root behind.
        ASSERT_FALSE(d.roots.empty());
        EXPECT_EQ(d.roots.back().name, "After") << "the objects after it are read";
        EXPECT_FALSE(d.roots.back().skip);
    }
}

TEST_F(AssetsTest, EveryLoadDueInAFrameFinishesWhenOneOfThemFails) {
    ComponentRegistry::Get().Add<Unbuildable>("Unbuildable");
    Write("levels/broken.scene.json", R"({"objects": [{"name": "Wreck", "components": [{"type": "Unbuildable"}]},
                                                       {"name": "Sound", "components": [{"type": "Gadget"}]}]})");
    Write("templates/Bad.prefab.json", R"({"objects": [7]})");
    Write("levels/badtemplate.scene.json", R"({"objects": [{"template": "Bad", "name": "A", "tag": "Coin"}]})");
    Assets::Get().SetContentRoot(dir.Path());
    testsupport::LogCapture log;
    loop.Step();
    // The failing ones first, so that the good ones come after them in the same frame.
    auto broken = Assets::Get().LoadSceneAsync("broken", 300);
    auto badTemplate = Assets::Get().LoadSceneAsync("badtemplate", 200);
    auto good = Assets::Get().LoadSceneAsync("level_0010", 100);
    auto instance = Assets::Get().InstantiateAsync("Puck", nullptr, false, 0);
    // The exception from Unbuildable's constructor has to be caught while the scene is being
    // built; escaping from Step, it would leave the later loads undone.
    EXPECT_NO_THROW(loop.Step());
    for (auto* op : {static_cast<LoadOperation*>(broken.get()), static_cast<LoadOperation*>(badTemplate.get()),
                     static_cast<LoadOperation*>(good.get()), static_cast<LoadOperation*>(instance.get())})
        EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(good->Failed());
    EXPECT_NE(good->GetScene(), nullptr);
    EXPECT_NE(instance->Result(), nullptr);
    // What could be made of the broken scene is there, and the problem names the object.
    ASSERT_NE(broken->GetScene(), nullptr);
    auto wreck = broken->GetScene()->RootObjects();
    ASSERT_GE(wreck.size(), 2u);
    // Wreck stays as an object without its component, and the Gadget on the object after it is
    // still made.
    EXPECT_EQ(wreck[0]->Name(), "Wreck");
    EXPECT_NE(wreck[1]->GetComponent<Gadget>(), nullptr);
    EXPECT_TRUE(log.Contains("broken.scene.json: Wreck: component 'Unbuildable' could not be created: no room"));
    EXPECT_TRUE(log.Contains("badtemplate.scene.json: A: template 'Bad'"));
    // The world is left in order: the next load brings its objects to life as usual.
    g_order.clear();
    Write("levels/probe.scene.json", R"({"objects": [{"name": "P", "components": [{"type": "OrderProbe"}]}]})");
    Assets::Get().SetContentRoot(dir.Path());
    auto probe = Assets::Get().LoadSceneAsync("probe");
    loop.Step();
    EXPECT_TRUE(probe->IsDone());
    // Had the failure left the world halfway through a load, P's Awake and OnEnable could be held
    // back or mixed with leftovers; exactly these two entries, in this order, show that neither
    // happened.
    EXPECT_EQ(g_order, (std::vector<std::string>{"P.Awake", "P.OnEnable"}));
}

}  // namespace
