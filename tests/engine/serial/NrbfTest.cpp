/*
 * Checks the binary reader and writer in both directions against files from a reference formatter,
 * then feeds the reader hand-built streams that each break a rule. SampleGraph is the in-memory
 * twin of one fixture, so writing it must give the file's bytes and reading the file must give an
 * equivalent graph. The Bytes builder assembles small streams record by record, and two helpers
 * use it to probe the depth limit from both sides. Wrong values given to the writer throw
 * std::invalid_argument, while bad input to the reader throws the library's own Error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/serial/Nrbf.h"

namespace ls::nrbf {
namespace {

// A missing file records a failure but does not stop the test, because a function returning a
// value cannot use ASSERT; the caller then works on an empty vector. The stream buffer iterator
// and binary mode keep whitespace and line ending bytes as they are.
std::vector<std::uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(LONGSHOT_FIXTURE_DIR) + "/save/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

// The graph tools/nrbf-reference writes to graph.bin: strings, a null string, one object referenced
// twice, a class array and an object array with null runs, and a second library-less lookup of Node.
Value SampleGraph() {
    // One description is shared by all node objects. Values are matched to members by position, so
    // makeNode must list label, weight and next in this order.
    auto node = std::make_shared<ClassInfo>();
    node->name = "Node";
    node->members = {
        {"label", TypeInfo::String()}, {"weight", TypeInfo::Int32()}, {"next", TypeInfo::Class("Node")}};
    auto graph = std::make_shared<ClassInfo>();
    graph->name = "Graph";
    graph->members = {{"flag", TypeInfo::Boolean()},        {"ratio", TypeInfo::Single()},
                      {"title", TypeInfo::String()},        {"missing", TypeInfo::String()},
                      {"first", TypeInfo::Class("Node")},   {"again", TypeInfo::Class("Node")},
                      {"nodes", TypeInfo::Class("Node[]")}, {"mixed", {BinaryType::ObjectArray, {}, {}, {}}},
                      {"nothing", TypeInfo::Class("Node")}};
    auto makeNode = [&](std::string label, std::int32_t weight, Value next) {
        auto n = std::make_shared<ClassObject>(node);
        n->values = {std::move(label), weight, std::move(next)};
        return n;
    };
    // Built before head because head's next holds it. It appears again in the nodes array, which
    // makes it the second object reached by two routes.
    auto tail = makeNode("tail", -7, nullptr);
    // The literal is split because a hex escape takes as many hex digits as follow: joined up, the
    // "ad" would be read as part of \xa9.
    auto head = makeNode(
        "h\xc3\xa9"
        "ad",
        1, tail);
    auto nodes = std::make_shared<ArrayObject>();
    nodes->element = TypeInfo::Class("Node");
    // Holds a single null and a run of two, so both ways of writing nulls occur in one array.
    nodes->items = {nullptr, tail, nullptr, nullptr, makeNode("solo", 3, nullptr)};
    auto mixed = std::make_shared<ArrayObject>();
    mixed->element = TypeInfo::Object();
    // Resizing fills the array with nulls. With only the first and last slot set, 298 nulls lie
    // between them, more than a one-byte run count can hold.
    mixed->items.resize(300);
    mixed->items[0] = makeNode("m", 9, nullptr);
    mixed->items[299] = head;
    auto root = std::make_shared<ClassObject>(graph);
    // The same head pointer is used for "first" and "again", and for the last slot of mixed; the
    // writer has to store it once and refer back to it.
    root->values = {true, -0.1f, std::string("Longshot"), nullptr, head, head, nodes, mixed, nullptr};
    return root;
}

TEST(Nrbf, WritesAGeneralGraphByteForByteLikeTheFormatter) {
    // Comparing bytes fixes record order, object ids and null runs too, which an equivalence check
    // after reading back would let vary.
    EXPECT_EQ(Write(SampleGraph()), Fixture("graph.bin"));
}

TEST(Nrbf, ReadsTheFormattersGraphWithSharedObjectsKept) {
    Value read = Read(Fixture("graph.bin"));
    // Equivalence of the values alone is not enough here, so the checks below compare pointers to
    // prove that sharing survived.
    EXPECT_TRUE(Equivalent(read, SampleGraph()));
    const auto& root = *std::get<ClassPtr>(read);
    EXPECT_EQ(root.info->library, kGameCodeLibrary);
    // "first" and "again" are one object in the stream, and stay one object.
    EXPECT_EQ(std::get<ClassPtr>(*root.Get("first")), std::get<ClassPtr>(*root.Get("again")));
    const auto& mixed = *std::get<ArrayPtr>(*root.Get("mixed"));
    EXPECT_EQ(std::get<ClassPtr>(mixed.items[299]), std::get<ClassPtr>(*root.Get("first")));
    // Written back, the graph is the formatter's bytes again.
    EXPECT_EQ(Write(read), Fixture("graph.bin"));
}

TEST(Nrbf, RefusesValuesThatDoNotFitTheirDeclaredType) {
    auto info = std::make_shared<ClassInfo>();
    info->name = "C";
    info->members = {{"n", TypeInfo::Int32()}, {"s", TypeInfo::String()}, {"c", TypeInfo::Class("C")}};
    // Each row has one thing wrong with it and is otherwise valid, so the exception can be put
    // down to that one value. The last row gives two values for three members.
    std::vector<std::vector<Value>> cases = {
        {1.5f, nullptr, nullptr},        // float in an Int32
        {1, std::int32_t{2}, nullptr},   // number in a string
        {1, nullptr, std::string("x")},  // string in a class reference
        {1, nullptr, ClassPtr{}},        // empty pointer rather than null
        {1, nullptr},                    // too few values
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto object = std::make_shared<ClassObject>(info);
        object->values = cases[i];
        EXPECT_THROW(Write(object), std::invalid_argument) << "case " << i;
    }
    // A bare number has the right form as a value but cannot be the root of a stream.
    EXPECT_THROW(Write(std::int32_t{3}), std::invalid_argument);
}

// Small stream builder for hand-made malformed inputs.
struct Bytes {
    // The finished stream. Every method returns the builder, so a case reads as one chain ending
    // in .b.
    std::vector<std::uint8_t> b;
    Bytes& u8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Little-endian, lowest byte first: 300 becomes 2c 01 00 00. The wide parameter lets cases
    // pass -1 as well as 0x7fffffff, and only the low 32 bits are written.
    Bytes& i32(std::int64_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& str(std::string_view s) {
        u8(static_cast<int>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // A valid header by default. Only the root id can be changed, for cases where it names a
    // missing or unusual object.
    Bytes& header(int root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Bytes& library(int id = 100) { return u8(12).i32(id).str("L"); }
    // Class "N" with one member "next" declared as Object; its value follows.
    Bytes& node(int id, int lib = 100) { return u8(5).i32(id).str("N").i32(1).str("next").u8(2).i32(lib); }
    Bytes& ref(int id) { return u8(9).i32(id); }
    Bytes& end() { return u8(11); }
};

// Builds objects that are flat in the file but deep once linked: for length 3, object 1 refers to
// 2, 2 refers to 3, and 3 holds null. Later objects reuse the class description of object 1. The
// length must be at least 2, since object 1 is written before the loop and again by the last line
// for 1.
Bytes ReferenceChain(int length) {
    Bytes s;
    s.header().library().node(1).ref(2);
    for (int id = 2; id < length; ++id) s.u8(1).i32(id).i32(1).ref(id + 1);
    return s.u8(1).i32(length).i32(1).u8(10).end();
}

// The same depth reached the other way: each one-element array holds the next one directly, with
// no references. Depth 3 gives three array records, then a null for the innermost slot.
Bytes InlineNesting(int depth) {
    Bytes s;
    s.header().u8(16).i32(1).i32(1);
    for (int id = 2; id <= depth; ++id) s.u8(16).i32(id).i32(1);
    s.u8(10);
    return s.end();
}

TEST(Nrbf, RefusesMalformedInputWithAClearError) {
    // The message is only a part of the expected text, chosen to show that the reader stopped for
    // this reason and not at some later error.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // Counts and lengths are tested with values far beyond the data: the bytes ff ff 03 encode a
    // string length of 65535 with a single character behind them. Other cases are off by little,
    // such as a run of four nulls in an array of three.
    const std::vector<Case> cases = {
        {"empty", {}, "empty input"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not an MS-NRBF stream"},
        {"header cut short", Bytes().u8(0).i32(1).b, "truncated"},
        {"wrong version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).b, "version 2.0"},
        {"no message end", Bytes().header().library().node(1).u8(10).b, "truncated"},
        {"unknown record", Bytes().header().u8(99).b, "unexpected record type 99"},
        {"reference at top level", Bytes().header().ref(1).b, "unexpected record type 9"},
        {"primitive array record", Bytes().header().u8(15).i32(1).i32(1).u8(8).i32(0).end().b,
         "unsupported record type 15"},
        {"string longer than the file", Bytes().header().u8(6).i32(1).u8(0xff).u8(0xff).u8(0x03).u8('x').b,
         "claims 65535 bytes"},
        {"bad length prefix", Bytes().header().u8(6).i32(1).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x7f).b,
         "bad length prefix"},
        {"member count beyond the file", Bytes().header().library().u8(5).i32(1).str("N").i32(0x7fffffff).b,
         "member count 2147483647"},
        {"negative member count", Bytes().header().library().u8(5).i32(1).str("N").i32(-1).b,
         "member count -1"},
        {"undefined library", Bytes().header().node(1, 7).u8(10).end().b, "library id 7"},
        {"unsupported primitive",
         Bytes().header().library().u8(5).i32(1).str("N").i32(1).str("x").u8(0).u8(9).i32(100).b,
         "unsupported primitive type 9"},
        {"a billion nulls", Bytes().header().u8(16).i32(1).i32(1000000000).u8(14).i32(1000000000).end().b,
         "more than the input can hold"},
        {"negative array length", Bytes().header().u8(16).i32(1).i32(-5).end().b, "negative array length"},
        {"null run overruns its array", Bytes().header().u8(16).i32(1).i32(3).u8(13).u8(4).end().b,
         "overruns array 1"},
        {"empty null run", Bytes().header().u8(16).i32(1).i32(3).u8(13).u8(0).end().b, "a run of 0 nulls"},
        {"null run as a member", Bytes().header().library().node(1).u8(13).u8(2).end().b,
         "as a member value"},
        {"jagged array", Bytes().header().u8(7).i32(1).u8(1).i32(1).i32(1).u8(2).end().b, "array shape 1"},
        {"root missing", Bytes().header(5).library().node(1).u8(10).end().b, "root object 5"},
        {"reference to nothing", Bytes().header().library().node(1).ref(42).end().b, "refers to id 42"},
        {"reference to a library", Bytes().header().library().node(1).ref(100).end().b, "refers to id 100"},
        {"reference to itself", Bytes().header().library().node(1).ref(1).end().b, "refers to itself"},
        {"reference cycle", Bytes().header().library().node(1).ref(3).u8(1).i32(3).i32(1).ref(1).end().b,
         "reference cycle"},
        {"id defined twice", Bytes().header().library().node(1).u8(10).u8(1).i32(1).i32(1).u8(10).end().b,
         "defined twice"},
        {"library id reused by an object", Bytes().header(100).library().node(100).u8(10).end().b,
         "defined twice"},
        {"metadata of nothing", Bytes().header().u8(1).i32(1).i32(9).end().b, "not a class read before it"},
        {"metadata of an array", Bytes().header().u8(16).i32(3).i32(0).u8(1).i32(1).i32(3).end().b,
         "not a class read before it"},
        {"id 0", Bytes().header(0).u8(16).i32(0).i32(0).end().b, "id 0"},
        {"reference chain too deep", ReferenceChain(kMaxDepth + 1).b, "nested deeper"},
        {"inline nesting too deep", InlineNesting(kMaxDepth + 1).b, "nested deeper"},
    };
    for (const auto& c : cases) {
        try {
            // Only the library's own error type is caught. Anything else leaves the loop and fails
            // the whole test, so a bad_alloc from a huge count would not pass as a refusal.
            Read(c.bytes);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": got \"" << e.what() << "\"";
        }
    }
    // The limits are exact: one level less is fine.
    EXPECT_NO_THROW(Read(ReferenceChain(kMaxDepth).b));
    // Paired with the two "too deep" cases above, this pins the limit for nested arrays as well as
    // for reference chains.
    EXPECT_NO_THROW(Read(InlineNesting(kMaxDepth).b));
}

TEST(Nrbf, EveryTruncationOfARealFileIsAnError) {
    auto whole = Fixture("gamedata-changed.bin");
    // Runs from the empty input up to one byte short of the full file, so a stream lacking only
    // its final byte must be refused too. If the fixture were missing, the loop would do nothing
    // and the last check would fail.
    for (std::size_t n = 0; n < whole.size(); ++n)
        EXPECT_THROW(Read(std::span(whole.data(), n)), Error) << "first " << n << " bytes";
    EXPECT_NO_THROW(Read(whole));
}

TEST(Nrbf, StringsReferencedManyTimesCannotOutgrowTheInput) {
    // One 200-byte string, then an object array of 100 references to it: 20 kB decoded from ~700 bytes.
    Bytes s;
    s.header().u8(16).i32(1).i32(101).u8(6).i32(2).str(std::string(200, 'x'));
    for (int i = 0; i < 100; ++i) s.ref(2);
    s.end();
    EXPECT_THROW(Read(s.b), Error);
}

}  // namespace
}  // namespace ls::nrbf
