// A program built with WISP_NO_TRACES: the macros compile to nothing. It is linked without
// libWisp3 and libWispPlatform, so a macro that still named a function or object of theirs
// would fail the link; one that evaluated an argument would fail the counts below.
#define WISP_NO_TRACES
#include <Wisp.h>
#include <gtest/gtest.h>

namespace {

int evaluated = 0;

int Count(int value) {
    evaluated++;
    return value;
}

BMessage* Object() {
    evaluated++;
    return nullptr;
}

const char* Text() {
    evaluated++;
    return "text";
}

void TracedMethod(int rounds) {
    WISP_TRACE_METHOD(Count(3), "rounds=%d %s", Count(rounds), Text());
    WISP_TRACE(Count(3), Count(1), "round %d of %s", Count(rounds), Text());
    WISP_TRACE_CLASS(Count(3), Count(1));
    WISP_TRACE_OBJECT(Count(3), Count(1), Object(), Text());
}

}  // namespace

TEST(NoTracesTest, MacrosEvaluateNoArgument) {
    TracedMethod(2);
    EXPECT_EQ(evaluated, 0);
}

TEST(NoTracesTest, MacrosAreSingleStatements) {
    // Each stands where one statement may, as the traced macros do.
    if (evaluated == 0)
        WISP_TRACE(1, 1, "%s", Text());
    else
        WISP_TRACE_CLASS(1, Count(1));
    for (int i = 0; i < 3; i++) WISP_TRACE_OBJECT(1, 1, Object(), Text());
    EXPECT_EQ(evaluated, 0);
}
