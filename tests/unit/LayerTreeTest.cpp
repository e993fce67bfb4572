/*
 * Checks how layers form a tree: the order of sublayers, moving a layer by adding it somewhere
 * else, refusing loops through sublayers and masks, and what happens when owners go away. A small
 * host subclass counts its layerTreeDidChange calls. The last test uses that count to check that a
 * change anywhere below the root reaches the host set on the root, and that changes to detached
 * layers or to unchanged values do not.
 */
#include "kit/ui/Layer.h"
#include "kit/ui/LayerHost.h"
#include "kit/ui/ManualAnimationClock.h"
#include "kit/ui/TextLayer.h"

#include <gtest/gtest.h>

using kit::Layer;

namespace {

// The tree API takes shared pointers, so every layer in these tests is created through this
// helper.
std::shared_ptr<Layer> makeLayer() {
    return std::make_shared<Layer>();
}

class CountingHost : public kit::LayerHost {
public:
    // Only counts the calls. A test resets the count after building its tree so that only the
    // changes it measures are seen.
    void layerTreeDidChange() override { ++changes; }
    int changes = 0;
};

} // namespace

TEST(LayerTree, SublayersKeepTheirOrderAndMoveWhenAddedElsewhere) {
    auto root = makeLayer();
    auto a = makeLayer();
    auto b = makeLayer();
    auto c = makeLayer();
    ASSERT_TRUE(root->addSublayer(a));
    ASSERT_TRUE(root->addSublayer(b));
    ASSERT_TRUE(root->insertSublayer(c, 0));
    // Inserting at index 0 puts c before the two layers added earlier.
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{c, a, b}));

    // Re-adding a sublayer moves it to the top, as the button does with its title.
    ASSERT_TRUE(root->addSublayer(c));
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{a, b, c}));
    // Inserting a layer that is already a sublayer moves it and never duplicates it, so the list
    // still holds three entries.
    ASSERT_TRUE(root->insertSublayer(c, 1));
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{a, c, b}));

    auto other = makeLayer();
    // Adding a layer to a new superlayer first detaches it from the old one, so root keeps only c
    // and b.
    ASSERT_TRUE(other->addSublayer(a));
    EXPECT_EQ(a->superlayer(), other.get());
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{c, b}));
}

TEST(LayerTree, LoopsAreRefused) {
    auto root = makeLayer();
    auto child = makeLayer();
    auto grandchild = makeLayer();
    root->addSublayer(child);
    child->addSublayer(grandchild);
    // Root is an ancestor of grandchild, so adding it would close a loop. The call returns false.
    EXPECT_FALSE(grandchild->addSublayer(root));
    EXPECT_FALSE(child->addSublayer(child));
    // A mask counts like a sublayer for loops, and child is grandchild's ancestor.
    EXPECT_FALSE(grandchild->setMask(child));
    EXPECT_FALSE(root->addSublayer(nullptr));
    // The refused calls above must leave the tree exactly as it was.
    EXPECT_EQ(root->superlayer(), nullptr);
    EXPECT_EQ(grandchild->sublayers().size(), 0u);
    EXPECT_EQ(grandchild->mask(), nullptr);

    // A mask's own sublayers cannot hold the layer it masks either.
    auto mask = makeLayer();
    ASSERT_TRUE(root->setMask(mask));
    EXPECT_FALSE(mask->addSublayer(root));
}

TEST(LayerTree, ALayerHeldOnlyByItsSuperlayerSurvivesItsOwnRemoval) {
    auto root = makeLayer();
    root->addSublayer(makeLayer());
    // Only root holds this sublayer, so removing it drops its last owner while its own call is
    // running. The test expects the removal to finish cleanly.
    root->sublayers().front()->removeFromSuperlayer();
    EXPECT_TRUE(root->sublayers().empty());

    auto masked = makeLayer();
    masked->setMask(makeLayer());
    auto other = makeLayer();
    // Taking the mask over from its only owner.
    ASSERT_TRUE(other->setMask(masked->mask()));
    EXPECT_EQ(masked->mask(), nullptr);
    ASSERT_NE(other->mask(), nullptr);
    // Adding a mask as a sublayer also clears it from the layer it masked.
    ASSERT_TRUE(root->addSublayer(other->mask()));
    EXPECT_EQ(other->mask(), nullptr);
    EXPECT_EQ(root->sublayers().size(), 1u);
}

TEST(LayerTree, LayersOutliveTheirSuperlayer) {
    auto child = makeLayer();
    auto mask = makeLayer();
    {
        auto root = makeLayer();
        root->addSublayer(child);
        root->setMask(mask);
    }
    // Destroying root at the end of the block clears its children's superlayer and frees its mask.
    EXPECT_EQ(child->superlayer(), nullptr);
    child->removeFromSuperlayer(); // nothing to leave
    // The former mask is free to be used again.
    EXPECT_TRUE(child->addSublayer(mask));
}

TEST(LayerTree, TheHostHearsOfChangesAnywhereInTheTree) {
    kit::ManualAnimationClock clock;
    CountingHost host;
    auto root = makeLayer();
    auto child = makeLayer();
    auto text = std::make_shared<kit::TextLayer>();
    auto mask = makeLayer();
    root->setHost(&host);
    root->addSublayer(child);
    child->addSublayer(text);
    text->setMask(mask);
    // Building the tree above already notified the host, so the count starts from zero here.
    host.changes = 0;

    // Each entry is a different kind of change at a different depth: text content, a property of a
    // mask, visibility, adding and removing an animation, and detaching.
    const std::function<void()> changes[] = {
        [&] { text->setString("Install"); },
        [&] { mask->setOpacity(0.5); },
        [&] { child->setHidden(true); },
        [&] { (void)child->add(kit::BasicAnimation("opacity"), "fade"); },
        [&] { child->remove("fade"); },
        [&] { text->removeFromSuperlayer(); },
    };
    for (const auto& change : changes) {
        const int before = host.changes;
        change();
        // At least one notification is expected. More than one is allowed.
        EXPECT_GT(host.changes, before);
    }
    // A layer out of the tree no longer reaches the host.
    const int before = host.changes;
    // text was detached by the last entry above, so it no longer reaches the host.
    text->setString("Retry");
    EXPECT_EQ(host.changes, before);
    // Nor does a value that did not change.
    child->setHidden(true);
    EXPECT_EQ(host.changes, before);
}
