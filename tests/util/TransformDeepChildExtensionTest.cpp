/*
 * Tests the searches through a node's descendants, by name, by name prefix and by component type.
 * They go in pre-order, a node before its children and earlier siblings before later ones, and
 * leave out the node the search starts from. FindDeepChild differs in trying the start node's own
 * lookup first, which lets a direct child win over a deeper one. Each test builds its tree through
 * Add, so the order of those calls decides which match comes first.
 */
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "support/EngineFixture.h"
#include "util/TransformDeepChildExtension.h"

using engine::Node;
using engine::SceneObject;
namespace tdc = game::TransformDeepChildExtension;

namespace {

struct Marker : engine::Component {
    explicit Marker(int markerId = 0) : id(markerId) {}
    int id;
};
struct Other : engine::Component {};

class TransformDeepChildExtensionTest : public testsupport::EngineFixture {
protected:
    // A null parent leaves the new object without one, which makes it the root of a test's tree.
    Node& Add(const char* name, Node* parent) {
        SceneObject* o = SceneObject::Create(name);
        if (parent) o->GetNode().SetParent(parent);
        return o->GetNode();
    }
    const std::string& NameOf(const Node* n) { return n->Owner().Name(); }
};

// IceRoot
//   A
//     IceDeep
//     C
//       Gate
//   Gate
//   IceNear
TEST_F(TransformDeepChildExtensionTest, NameStartsWithIsPreOrderAndNeverTheParent) {
    Node& root = Add("IceRoot", nullptr);
    Node& a = Add("A", &root);
    Node& deep = Add("IceDeep", &a);
    Node& c = Add("C", &a);
    Add("Gate", &c);
    Add("Gate", &root);
    Add("IceNear", &root);

    EXPECT_EQ(tdc::FindDeepChildNameStartsWith(root, "Ice"), &deep);  // before the shallower IceNear
    // The start node's own name has the prefix, yet it is not a match for itself.
    EXPECT_EQ(tdc::FindDeepChildNameStartsWith(deep, "Ice"), nullptr);
    EXPECT_EQ(tdc::FindDeepChildNameStartsWith(root, "Nothing"), nullptr);
    // Compared by name because the Gate nodes are added without keeping a reference.
    EXPECT_EQ(NameOf(tdc::FindDeepChildNameStartsWith(a, "G")), "Gate");
}

TEST_F(TransformDeepChildExtensionTest, FindDeepChildPrefersTheParentsOwnLookup) {
    Node& root = Add("Root", nullptr);
    Node& a = Add("A", &root);
    Node& c = Add("C", &a);
    Node& deepGate = Add("Gate", &c);
    Node& nearGate = Add("Gate", &root);

    // A direct child of that name wins over an earlier, deeper one.
    EXPECT_EQ(tdc::FindDeepChild(root, "Gate"), &nearGate);
    // A has no direct child called Gate, so the search goes down into C.
    EXPECT_EQ(tdc::FindDeepChild(a, "Gate"), &deepGate);
    EXPECT_EQ(tdc::FindDeepChild(root, "A/C"), &c);  // a path, as the engine's lookup reads it
    // C is not a direct child of Root, so the path fails there and matches only once the search
    // has moved down to A.
    EXPECT_EQ(tdc::FindDeepChild(root, "C/Gate"), &deepGate);
    EXPECT_EQ(tdc::FindDeepChild(root, "Root"), nullptr);
    EXPECT_EQ(tdc::FindDeepChild(root, ""), nullptr);
}

TEST_F(TransformDeepChildExtensionTest, ComponentByNameComesFromTheFirstNodeFound) {
    Node& root = Add("Root", nullptr);
    Node& a = Add("A", &root);
    Node& first = Add("Slot", &a);
    Node& b = Add("B", &root);
    Node& second = Add("Slot", &b);
    // Only the later Slot gets a Marker, so a search that went on past the first name match would
    // find it.
    second.Owner().AddComponent<Marker>(2);

    // The first "Slot" has no Marker: the search stops there.
    EXPECT_EQ(tdc::FindDeepChildOfType<Marker>(root, "Slot"), nullptr);
    first.Owner().AddComponent<Marker>(1);
    EXPECT_EQ(tdc::FindDeepChildOfType<Marker>(root, "Slot")->id, 1);
    EXPECT_EQ(tdc::FindDeepChildOfType<Marker>(b, "Slot")->id, 2);
    EXPECT_EQ(tdc::FindDeepChildOfType<Marker>(root, "Missing"), nullptr);
}

TEST_F(TransformDeepChildExtensionTest, ComponentSearchesArePreOrderWithoutTheParent) {
    Node& root = Add("Root", nullptr);
    // Would be the first result if the start node were included; its id 0 must not turn up below.
    root.Owner().AddComponent<Marker>(0);
    Node& a = Add("A", &root);
    Node& a1 = Add("A1", &a);
    a1.Owner().AddComponent<Marker>(11);
    Node& b = Add("B", &root);
    b.Owner().AddComponent<Marker>(2);
    b.Owner().AddComponent<Marker>(22);  // a second one on the same node is not listed
    Node& b1 = Add("B1", &b);
    b1.Owner().AddComponent<Marker>(21);
    Add("C", &root).Owner().AddComponent<Other>();

    EXPECT_EQ(tdc::FindDeepChildOfType<Marker>(root)->id, 11);
    // A1 has a Marker itself but nothing beneath it, so the result is null.
    EXPECT_EQ(tdc::FindDeepChildOfType<Marker>(a1), nullptr);
    EXPECT_EQ(tdc::FindDeepChildOfType<Other>(a), nullptr);

    std::vector<int> ids;
    for (Marker* m : tdc::FindAllDeepChildOfType<Marker>(root)) ids.push_back(m->id);
    // A1 (11) comes before B (2) because A's whole subtree is finished first, then B1 (21) follows
    // its parent.
    EXPECT_EQ(ids, (std::vector<int>{11, 2, 21}));

    // Starts with one null entry to show that the overload keeps what the caller's vector already
    // holds. Only B1 is added, as B is the start node here.
    std::vector<Marker*> result{nullptr};
    tdc::FindAllDeepChildOfType<Marker>(b, result);  // appends
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0], nullptr);
    EXPECT_EQ(result[1]->id, 21);
}

}  // namespace
