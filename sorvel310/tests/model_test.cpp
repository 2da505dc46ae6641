// The model container: growth by ten, exact reservations, node access and emptying.
#include "sorvel_test_util.h"

namespace {

// Checks count, capacity and node contents together while a model is filled, doubled and emptied.
// The helper stores a running number as x, so a test can tell which node it reads back even after
// the array has moved. Single appends extend a full array in steps, whereas reserving and
// appending a whole model take just the room needed.
gm_node Node(int16_t type, double x) {
    gm_node n;
    gm_node_init(&n, type, static_cast<int16_t>(type % 100), x, -x, 2 * x);
    return n;
}

TEST(Model, NodeLayoutIsPacked) {
    // Two int16_t and three doubles make 4 + 24 = 28 bytes; aligning the doubles to 8 would make
    // it 32. The second double therefore starts at 4 + 8 = 12.
    static_assert(sizeof(gm_node) == 28, "packed node");
    gm_node n;
    gm_node_init(&n, 1001, 7, 1.5, 2.5, 3.5);
    unsigned char bytes[28];
    std::memcpy(bytes, &n, 28);
    int16_t type, attr;
    double y;
    std::memcpy(&type, bytes, 2);
    std::memcpy(&attr, bytes + 2, 2);
    std::memcpy(&y, bytes + 12, 8);
    EXPECT_EQ(type, 1001);
    EXPECT_EQ(attr, 7);
    EXPECT_EQ(y, 2.5);
}

TEST(Model, AppendGrowsByTen) {
    ScopedModel model;
    EXPECT_EQ(model.m.nodes, nullptr);
    EXPECT_EQ(model.m.capacity, 0);
    const struct {
        int appended;
        int capacity;
    } steps[] = {{1, 10}, {10, 10}, {11, 20}, {20, 20}, {21, 30}};
    int done = 0;
    for (const auto& s : steps) {
        // The counter runs on from row to row, so the rows append 1, 9, 1, 9 and 1 nodes.
        for (; done < s.appended; ++done) {
            gm_node n = Node(1002, done);
            ASSERT_EQ(gm_model_append_node(&model.m, &n), 0);
        }
        EXPECT_EQ(model.m.count, s.appended);
        EXPECT_EQ(model.m.capacity, s.capacity);
    }
    gm_node out;
    ASSERT_EQ(gm_model_get_node(&model.m, 20, &out), 0);
    EXPECT_EQ(NodeXYZ(out).x, 20.0);
    EXPECT_EQ(gm_model_firstnodeptr(&model.m), model.m.nodes);
}

TEST(Model, AppendingANodeOfTheModelItself) {
    ScopedModel model;
    for (int i = 0; i < 10; ++i) {
        gm_node n = Node(1002, i);
        gm_model_append_node(&model.m, &n);
    }
    // Ten nodes fill the capacity, so this append must grow while its source lies in the array
    // being replaced; the node has to be read before the old storage goes.
    ASSERT_EQ(gm_model_append_node(&model.m, &model.m.nodes[3]), 0);  // the array moves while growing
    EXPECT_EQ(NodeXYZ(model.m.nodes[10]).x, 3.0);
}

TEST(Model, PreallocAndAppendModelAreExact) {
    ScopedModel model;
    const int32_t ignored[] = {0, -5};
    for (int32_t n : ignored) {
        EXPECT_EQ(gm_model_prealloc(&model.m, n), 0);
        EXPECT_EQ(model.m.capacity, 0);
    }
    EXPECT_EQ(gm_model_prealloc(&model.m, 3), 0);
    EXPECT_EQ(model.m.capacity, 3);
    EXPECT_EQ(gm_model_prealloc(&model.m, 2), 0);  // already room
    EXPECT_EQ(model.m.capacity, 3);
    for (int i = 0; i < 4; ++i) {
        gm_node n = Node(1002, i);
        gm_model_append_node(&model.m, &n);
    }
    // The fourth node finds the three reserved places full and adds ten to them, 3 + 10.
    EXPECT_EQ(model.m.capacity, 13);

    ScopedModel other;
    EXPECT_EQ(gm_model_append_model(&other.m, &model.m), 0);
    EXPECT_EQ(other.m.count, 4);
    EXPECT_EQ(other.m.capacity, 4);
    // Source and target share one count, so the 4 must be fixed before copying; node 7 is then the
    // copy of node 3.
    EXPECT_EQ(gm_model_append_model(&other.m, &other.m), 0);  // doubling itself
    EXPECT_EQ(other.m.count, 8);
    EXPECT_EQ(other.m.capacity, 8);
    EXPECT_EQ(NodeXYZ(other.m.nodes[7]).x, 3.0);
    ScopedModel empty;
    EXPECT_EQ(gm_model_append_model(&other.m, &empty.m), 0);
    EXPECT_EQ(other.m.count, 8);
}

TEST(Model, GetNodeOutsideTheModelZeroesTheOutput) {
    ScopedModel model;
    gm_node n = Node(1001, 1);
    gm_model_append_node(&model.m, &n);
    for (int32_t index : {-1, 1, 100}) {
        gm_node out;
        // The non-zero fill proves that the call itself clears the bytes. Index 1 equals the count
        // and is already outside.
        std::memset(&out, 0x7F, sizeof out);
        EXPECT_EQ(gm_model_get_node(&model.m, index, &out), -1);
        unsigned char bytes[28];
        std::memcpy(bytes, &out, 28);
        for (unsigned char b : bytes) EXPECT_EQ(b, 0);
    }
}

TEST(Model, ResetKeepsTheModelUsable) {
    ScopedModel model;
    gm_node n = Node(1001, 1);
    gm_model_append_node(&model.m, &n);
    gm_model_reset(&model.m);
    EXPECT_EQ(model.m.nodes, nullptr);
    EXPECT_EQ(model.m.count, 0);
    EXPECT_EQ(model.m.capacity, 0);
    gm_model_append_node(&model.m, &n);
    gm_floatmodel_release(&model.m);  // the same function
    EXPECT_EQ(model.m.count, 0);
}

}  // namespace
