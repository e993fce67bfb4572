/*
 * Checks the constraint solver against hand-solved systems, error values, removals, suggested
 * values and changed constants. It also compares a randomized run of incremental edits with solves
 * from scratch. Then it checks Layout: frames placed by anchors relative to the parent, reports of
 * changed frames, constraint sets activated and replaced whole, a refused root size, and content
 * sizes weighed by hugging and compression resistance. The last fixture drives WindowLayout
 * through its ready, installing, progress, finished and countdown states and checks each item's
 * frame. Each test builds its own solver or layout, and values are read only after updateVariables
 * or layOut has written them.
 */
#include "app/WindowLayout.h"
#include "kit/layout/Layout.h"
#include "kit/layout/Solver.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using kit::Constraint;
using kit::LayoutAxis;
using kit::LayoutFrame;
using kit::priority;
using kit::SolverError;
using kit::Variable;

namespace {

// Absolute slack for comparing solved doubles. The randomized test uses 1e-5 instead, because it
// compares two solvers after up to 300 changes.
constexpr double tolerance = 1e-6;

// Adds the constraints in order and fails the test at the first one the solver refuses, printing
// the solver's description of the error.
void addAll(kit::Solver& solver, const std::vector<Constraint>& constraints) {
    for (const auto& constraint : constraints) {
        auto added = solver.addConstraint(constraint);
        ASSERT_TRUE(added) << added.error().description();
    }
}

// Compares all four fields of the item's current frame with the expected one, each within
// tolerance. Each check is tagged with the item's name and the field, so a failure says which one
// is off.
void expectFrame(const kit::LayoutItem& item, LayoutFrame expected) {
    const LayoutFrame& frame = item.frame();
    EXPECT_NEAR(frame.x, expected.x, tolerance) << item.name() << " x";
    EXPECT_NEAR(frame.y, expected.y, tolerance) << item.name() << " y";
    EXPECT_NEAR(frame.width, expected.width, tolerance) << item.name() << " width";
    EXPECT_NEAR(frame.height, expected.height, tolerance) << item.name() << " height";
}

// Three unknowns for the cases worked out by hand.
struct Unknowns {
    Variable a{"a"};
    Variable b{"b"};
    Variable c{"c"};
};

// One hand-worked case. The constraints come from a function of the unknowns so that each case is
// built on its own fresh variables; a, b and c are the values expected after solving.
struct SolverCase {
    const char* name;
    std::function<std::vector<Constraint>(const Unknowns&)> constraints;
    double a, b, c;
};

} // namespace

// Anchors relate like to like; the rest must not compile.
template <typename A, typename B>
concept Equatable = requires(A a, B b) {
    // Only asks whether a == b forms. Nothing is evaluated, so a forbidden pair makes the concept
    // false instead of breaking the build.
    a == b;
};
template <typename A, typename B>
concept Orderable = requires(A a, B b) {
    a >= b;
};
template <typename A>
concept Scalable = requires(A a) {
    a * 2.0;
};

// Vertical anchors equal only vertical ones. Horizontal positions relate neither to sizes nor to
// plain numbers, and cannot be scaled. Sizes may equal numbers and be multiplied by them.
static_assert(Equatable<kit::YAnchor, kit::YAnchor>);
static_assert(!Equatable<kit::YAnchor, kit::XAnchor>);
static_assert(!Orderable<kit::XAnchor, kit::DimensionAnchor>);
static_assert(!Equatable<kit::XAnchor, double>);
static_assert(Equatable<kit::DimensionAnchor, double>);
static_assert(!Scalable<kit::XAnchor>);
static_assert(Scalable<kit::DimensionAnchor>);

TEST(Solver, FindsTheSolutionsWorkedOutByHand) {
    const SolverCase cases[] = {
        {"chain of edges",
         [](const Unknowns& u) {
             // a is 10, b is 10 + 20 = 30, and c is 30 * 2 - 5 = 55.
             return std::vector<Constraint>{u.a == 10, u.b == u.a + 20, u.c == u.b * 2 - 5};
         },
         10, 30, 55},
        {"centre between two edges",
         [](const Unknowns& u) {
             // a = 40 and c = 40 + 300 = 340, so b is the midpoint (40 + 340) / 2 = 190.
             return std::vector<Constraint>{u.a == 40, u.c == u.a + 300, u.b == (u.a + u.c) / 2};
         },
         40, 190, 340},
        {"inequalities bound a weak wish",
         [](const Unknowns& u) {
             // Each weak wish lies outside its required bounds, so each unknown stops at the bound
             // nearest its wish. a ends at 100 rather than 0, b at 200 rather than 500, and c =
             // 100 + 200 = 300.
             return std::vector<Constraint>{
                 u.a >= 100,      u.a <= 200, (u.a == 0) | priority(10),
                 u.b <= 200,      u.b >= 100, (u.b == 500) | priority(10),
                 u.c == u.a + u.b};
         },
         100, 200, 300},
        {"required beats 999",
         [](const Unknowns& u) {
             // The required equality wins over priority 999 even though the 999 one is listed
             // first.
             return std::vector<Constraint>{(u.a == 200) | priority(999), u.a == 100, u.b == u.a,
                                            u.c == 0};
         },
         100, 100, 0},
        {"750 beats 250 whatever the order",
         [](const Unknowns& u) {
             // The wishes come in opposite orders for a and b, yet both end at 100. This shows
             // that order does not decide, and it gives c = 0.
             return std::vector<Constraint>{
                 (u.a == 200) | priority(250), (u.a == 100) | priority(750),
                 (u.b == 100) | priority(750), (u.b == 200) | priority(250), u.c == u.b - u.a};
         },
         100, 100, 0},
        {"999 beats ten constraints of 998",
         [](const Unknowns& u) {
             // The expected 10 shows that ten broken constraints at 998 do not add up to outweigh
             // one at 999.
             std::vector<Constraint> constraints{(u.a == 10) | priority(999), u.b == 0, u.c == 0};
             for (int i = 0; i < 10; ++i) {
                 constraints.push_back((u.a == 20) | priority(998));
             }
             return constraints;
         },
         10, 0, 0},
        {"750 beats twenty constraints of 250 pulling two ways",
         [](const Unknowns& u) {
             // Twenty wishes from 80 to 99 at 250 all pull above the bound, yet the 750 bound
             // still holds a at exactly 50.
             std::vector<Constraint> constraints{(u.a <= 50) | priority(750), u.b == 0, u.c == 0};
             for (int i = 0; i < 20; ++i) {
                 constraints.push_back((u.a == 80 + i) | priority(250));
             }
             return constraints;
         },
         50, 0, 0},
        {"an inequality at 501 beats an equality at 500",
         [](const Unknowns& u) {
             // Priority alone decides between an inequality and an equality. a moves to 150 rather
             // than 100, so b = 300.
             return std::vector<Constraint>{(u.a == 100) | priority(500),
                                            (u.a >= 150) | priority(501), u.b == u.a * 2, u.c == 1};
         },
         150, 300, 1},
        {"a broken constraint is broken no more than it must",
         [](const Unknowns& u) {
             // a + b = 100 with a >= 70 leaves b at most 30. The 999 wish for 50 is missed by the
             // least it can be, giving b = 30, a = 70 and c = 30.
             return std::vector<Constraint>{u.a + u.b == 100, u.a >= 70,
                                            (u.b == 50) | priority(999), u.c == u.b};
         },
         70, 30, 30},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Unknowns unknowns;
        kit::Solver solver;
        addAll(solver, testCase.constraints(unknowns));
        // Solving writes the solution into the Variables, so their values are read only after this
        // call.
        solver.updateVariables();
        EXPECT_NEAR(unknowns.a.value(), testCase.a, tolerance);
        EXPECT_NEAR(unknowns.b.value(), testCase.b, tolerance);
        EXPECT_NEAR(unknowns.c.value(), testCase.c, tolerance);
    }
}

// A refused required constraint must leave the earlier solution in place, and the solver must
// still accept new constraints.
TEST(Solver, RefusesARequiredConstraintThatCannotHoldAndStaysUsable) {
    struct Case {
        const char* name;
        std::function<std::vector<Constraint>(const Unknowns&)> before;
        // Builds the required constraint that cannot join the earlier ones. a is the value a must
        // keep once it is refused.
        std::function<Constraint(const Unknowns&)> refused;
        double a;
    };
    const Case cases[] = {
        {"two values", [](const Unknowns& u) { return std::vector<Constraint>{u.a == 10}; },
         [](const Unknowns& u) { return u.a == 20; }, 10},
        {"a sum",
         [](const Unknowns& u) {
             // 3 + 3 can never reach 10, so the sum is refused and a stays at 3.
             return std::vector<Constraint>{u.a == 3, u.b == 3};
         },
         [](const Unknowns& u) { return u.a + u.b == 10; }, 3},
        {"a number alone", [](const Unknowns&) { return std::vector<Constraint>{}; },
         [](const Unknowns&) { return Constraint(kit::Expression(5.0), kit::Relation::Equal); }, 0},
        // Refused in the artificial phase, after its pivots moved the solution
        // off the optimum of the weak wish.
        {"crossed bounds",
         [](const Unknowns& u) {
             // a lies in [0, 30] with a wish for 25. a >= 40 crosses the upper bound and must
             // leave a at 25.
             return std::vector<Constraint>{u.a <= 30, u.a >= 0, (u.a == 25) | priority(250)};
         },
         [](const Unknowns& u) { return u.a >= 40; }, 25},
        {"crossed bounds through another variable",
         [](const Unknowns& u) {
             // b's stronger wish gives b = 12, so a <= 2 and a's wish for 5 stops at 2. a >= b
             // then contradicts a <= b - 10.
             return std::vector<Constraint>{u.b <= 30, u.a <= u.b - 10, (u.a == 5) | priority(1),
                                            (u.b == 12) | priority(2)};
         },
         [](const Unknowns& u) { return u.a >= u.b; }, 2},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Unknowns unknowns;
        kit::Solver solver;
        addAll(solver, testCase.before(unknowns));
        // The refused constraint is kept in a local so that hasConstraint is asked about that very
        // object.
        const Constraint refused = testCase.refused(unknowns);
        auto added = solver.addConstraint(refused);
        ASSERT_FALSE(added);
        EXPECT_EQ(added.error().kind, SolverError::Kind::UnsatisfiableConstraint);
        EXPECT_FALSE(solver.hasConstraint(refused));
        solver.updateVariables();
        EXPECT_NEAR(unknowns.a.value(), testCase.a, tolerance);

        // Still usable: the constraints it holds come out and go back in.
        for (const auto& constraint : testCase.before(unknowns)) {
            // Equal constraints built anew count as new constraints, so adding the earlier set
            // again succeeds instead of reporting duplicates.
            EXPECT_TRUE(solver.addConstraint(constraint)) << "a fresh copy";
        }
        // A new preferred constraint on an untouched unknown must still be solved for, with c
        // becoming 7.
        EXPECT_TRUE(solver.addConstraint((unknowns.c == 7) | priority(999)));
        solver.updateVariables();
        EXPECT_NEAR(unknowns.c.value(), 7, tolerance);
    }
}

// Each misuse returns an error of its own kind. The held constraint x == 10 stays in force
// throughout, as checked at the end.
TEST(Solver, RefusesMisuseWithErrorValues) {
    Variable x("x");
    kit::Solver solver;
    const Constraint constraint = x == 10;
    ASSERT_TRUE(solver.addConstraint(constraint));

    EXPECT_EQ(solver.addConstraint(constraint).error().kind,
              SolverError::Kind::DuplicateConstraint);
    // x == 10 written again is a different constraint from the one added, so removing it is
    // reported as unknown and the held one stays.
    EXPECT_EQ(solver.removeConstraint(x == 10).error().kind, SolverError::Kind::UnknownConstraint);
    EXPECT_EQ(solver.addConstraint(x == std::nan("")).error().kind,
              SolverError::Kind::NonFiniteValue);
    // A non-finite coefficient is refused just as a non-finite constant is.
    EXPECT_EQ(solver.addConstraint(x * INFINITY >= 0).error().kind,
              SolverError::Kind::NonFiniteValue);
    EXPECT_EQ(solver.setConstant(constraint, INFINITY).error().kind,
              SolverError::Kind::NonFiniteValue);
    // x appears in constraints but is no edit variable, so a suggestion for it is refused.
    EXPECT_EQ(solver.suggestValue(x, 1).error().kind, SolverError::Kind::UnknownEditVariable);
    // A default-built Strength counts as required, and an edit variable at that strength is
    // refused.
    EXPECT_EQ(solver.addEditVariable(x, kit::Strength()).error().kind,
              SolverError::Kind::RequiredEditVariable);
    EXPECT_EQ(solver.removeEditVariable(x).error().kind, SolverError::Kind::UnknownEditVariable);

    Variable y("y");
    ASSERT_TRUE(solver.addEditVariable(y, priority(999)));
    // Adding y a second time is a duplicate even at another priority.
    EXPECT_EQ(solver.addEditVariable(y, priority(500)).error().kind,
              SolverError::Kind::DuplicateEditVariable);
    EXPECT_EQ(solver.suggestValue(y, std::nan("")).error().kind, SolverError::Kind::NonFiniteValue);

    solver.updateVariables();
    // None of the failed calls changed the solution.
    EXPECT_EQ(x.value(), 10);
}

TEST(Solver, RemovingAConstraintLeavesNothingOfItBehind) {
    Unknowns u;
    kit::Solver solver;
    const Constraint strong = (u.a == 10) | priority(750);
    const Constraint weak = (u.a == 20) | priority(250);
    const Constraint floor = u.a >= 15;
    // At first the 750 wish beats the 250 one, so a = 10.
    addAll(solver, {strong, weak, u.b == u.a + 1});
    const auto a = [&] {
        solver.updateVariables();
        return u.a.value();
    };
    EXPECT_NEAR(a(), 10, tolerance);

    // The required floor of 15 overrides the 750 wish. Removing the floor must bring back 10, and
    // removing the strong wish then lets the weak 20 decide.
    ASSERT_TRUE(solver.addConstraint(floor));
    EXPECT_NEAR(a(), 15, tolerance);
    ASSERT_TRUE(solver.removeConstraint(floor));
    EXPECT_NEAR(a(), 10, tolerance);
    ASSERT_TRUE(solver.removeConstraint(strong));
    EXPECT_NEAR(a(), 20, tolerance);
    // A removed constraint can be added again as the same object.
    ASSERT_TRUE(solver.addConstraint(strong));
    EXPECT_NEAR(a(), 10, tolerance);
    ASSERT_TRUE(solver.removeConstraint(strong));
    ASSERT_TRUE(solver.removeConstraint(weak));
    // Nothing holds a now but b == a + 1; a new wish alone decides it.
    ASSERT_TRUE(solver.addConstraint((u.b == 40) | priority(1)));
    // b wished at 40 with b = a + 1 gives a = 39. Any leftover of the removed wishes would pull a
    // away from that.
    EXPECT_NEAR(a(), 39, tolerance);
    EXPECT_FALSE(solver.hasConstraint(strong));
}

// x is bounded to [0, 100] and drives y = x + 10. The edit priority 999 is below required, so
// suggestions outside the bounds are clipped: 150 gives 100 and -20 gives 0.
TEST(Solver, FollowsSuggestedValuesWithinTheRequiredBounds) {
    Variable x("x");
    Variable y("y");
    kit::Solver solver;
    addAll(solver, {x <= 100, x >= 0, y == x + 10, (x == 50) | priority(1)});
    ASSERT_TRUE(solver.addEditVariable(x, priority(999)));
    const std::pair<double, double> suggestions[] = {
        {30, 30}, {150, 100}, {70, 70}, {-20, 0}, {100, 100}, {99.5, 99.5},
    };
    for (const auto& [suggested, expected] : suggestions) {
        ASSERT_TRUE(solver.suggestValue(x, suggested));
        solver.updateVariables();
        EXPECT_NEAR(x.value(), expected, tolerance) << "suggested " << suggested;
        EXPECT_NEAR(y.value(), expected + 10, tolerance) << "suggested " << suggested;
    }
    // Without the edit variable, only the priority 1 wish pulls x, so it goes back to 50.
    ASSERT_TRUE(solver.removeEditVariable(x));
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 50, tolerance);
}

TEST(Solver, ChangesConstantsInPlaceAndRefusesOnesThatCannotHold) {
    Variable left("left");
    Variable width("width");
    Variable right("right");
    kit::Solver solver;
    const Constraint fixedWidth = width == 100;
    const Constraint preferredLeft = (left == 20) | priority(750);
    // left prefers 20, width is fixed at 100, and right = left + width must stay within 300. The
    // start is therefore (20, 100, 120).
    addAll(solver, {fixedWidth, preferredLeft, right == left + width, right <= 300, left >= 0});
    const auto values = [&] {
        solver.updateVariables();
        return std::tuple(left.value(), width.value(), right.value());
    };
    EXPECT_EQ(values(), std::tuple(20, 100, 120));

    // A wish for 250 would put right at 350, so the required bound stops left at 300 - 100 = 200.
    ASSERT_TRUE(solver.setConstant(preferredLeft, 250));
    EXPECT_EQ(values(), std::tuple(200, 100, 300));
    // Widening to 150 pushes left down to 150 so that right stays at 300.
    ASSERT_TRUE(solver.setConstant(fixedWidth, 150));
    EXPECT_EQ(values(), std::tuple(150, 150, 300));
    // The const Constraint held here reports the new constant after setConstant.
    EXPECT_EQ(fixedWidth.constant(), 150);

    // Required: refused when it cannot hold, and the old constant kept.
    auto tooWide = solver.setConstant(fixedWidth, 400);
    // Width 400 with left >= 0 would need right >= 400, past the 300 bound. The change is refused
    // and the solution keeps width 150.
    ASSERT_FALSE(tooWide);
    EXPECT_EQ(tooWide.error().kind, SolverError::Kind::UnsatisfiableConstraint);
    EXPECT_EQ(fixedWidth.constant(), 150);
    EXPECT_EQ(values(), std::tuple(150, 150, 300));

    // A wish for left at 0 is reachable, giving right = 0 + 150.
    ASSERT_TRUE(solver.setConstant(preferredLeft, 0));
    EXPECT_EQ(values(), std::tuple(0, 150, 150));

    // A constraint the solver does not hold takes the value for later.
    const Constraint later = (width >= 10) | priority(1000);
    // later was never added, so setConstant only records 120 on the constraint.
    ASSERT_TRUE(solver.setConstant(later, 120));
    EXPECT_EQ(later.constant(), 120);
}

// The incremental paths (removing, moving constants, suggesting values) must
// end where a solver built afresh from the same constraints starts. Every
// unknown has a pull of its own priority, so the solution is unique.
TEST(Solver, IncrementalChangesAgreeWithASolveFromScratch) {
    // Sets up five unknowns x0..x4, each within [0, 1000], pulled toward 100 * i at priority i + 1
    // and kept at least 10 apart in order. These fixed constraints go into both solvers.
    constexpr int count = 5;
    std::vector<Variable> x;
    std::vector<Constraint> fixed;
    for (int i = 0; i < count; ++i) {
        x.emplace_back("x" + std::to_string(i));
        fixed.push_back(x[i] >= 0);
        fixed.push_back(x[i] <= 1000);
        fixed.push_back((x[i] == 100.0 * i) | priority(i + 1));
        if (i > 0) {
            fixed.push_back(x[i - 1] + 10 <= x[i]);
        }
    }
    // A fixed seed makes the sequence of steps repeat from run to run.
    std::mt19937 random(20240611);
    // pick(n) returns a uniform integer from 0 to n - 1.
    const auto pick = [&](int below) {
        return std::uniform_int_distribution<int>(0, below - 1)(random);
    };
    std::vector<Constraint> optional;
    // nextPriority++ % 990 + 10 yields priorities in [10, 999], and the first one is 20. 300 steps
    // never wrap, so every optional constraint gets its own priority, all above the edit's 9.
    int nextPriority = 10;
    kit::Solver incremental;
    addAll(incremental, fixed);
    // The edited unknown is x[2]. Both solvers edit it at priority 9, above the per-unknown wishes
    // at 1 to 5 and below every optional constraint.
    Variable edited = x[2];
    ASSERT_TRUE(incremental.addEditVariable(edited, priority(9)));
    // Holds the last suggestion so it can be replayed into each fresh solver; it stays 0 until the
    // first suggestion step.
    double suggested = 0;

    for (int step = 0; step < 300; ++step) {
        // 0 adds, 1 removes, 2 changes a constant and 3 suggests. With no optional constraints,
        // every step adds.
        const int operation = pick(4);
        if (operation == 0 || optional.empty()) {
            const int i = pick(count);
            const int j = pick(count);
            // The constants range from -100 to 699.
            const double constant = pick(800) - 100;
            const kit::Strength strength = priority(nextPriority++ % 990 + 10);
            // i may equal j, which gives x[i] * 0.5 == constant or 2 * x[i] >= constant.
            const Constraint added = pick(2) ? (x[i] - x[j] * 0.5 == constant) | strength
                                             : (x[i] + x[j] >= constant) | strength;
            ASSERT_TRUE(incremental.addConstraint(added));
            optional.push_back(added);
        } else if (operation == 1) {
            const auto victim = optional.begin() + pick(static_cast<int>(optional.size()));
            ASSERT_TRUE(incremental.removeConstraint(*victim));
            optional.erase(victim);
        } else if (operation == 2) {
            // setConstant changes the constraint kept in optional, so the fresh solver below adds
            // it with the new constant.
            const Constraint& moved = optional[pick(static_cast<int>(optional.size()))];
            ASSERT_TRUE(incremental.setConstant(moved, pick(800) - 100));
        } else {
            // Suggestions range from -100 to 1099, so some fall outside x2's bounds.
            suggested = pick(1200) - 100;
            ASSERT_TRUE(incremental.suggestValue(edited, suggested));
        }
        incremental.updateVariables();
        // The values are copied out now, because the fresh solver below writes into the same
        // Variables.
        std::vector<double> expected;
        for (const auto& variable : x) {
            expected.push_back(variable.value());
        }

        // A solver rebuilt from the fixed constraints, the surviving optional ones and the last
        // suggestion must reach the same values within 1e-5.
        kit::Solver fresh;
        addAll(fresh, fixed);
        addAll(fresh, optional);
        ASSERT_TRUE(fresh.addEditVariable(edited, priority(9)));
        ASSERT_TRUE(fresh.suggestValue(edited, suggested));
        fresh.updateVariables();
        for (int i = 0; i < count; ++i) {
            ASSERT_NEAR(x[i].value(), expected[i], 1e-5) << "x" << i << " after step " << step;
        }
    }
}

TEST(Layout, PlacesItemsByTheirAnchorsWithFramesRelativeToTheParent) {
    kit::Layout layout;
    ASSERT_TRUE(layout.setRootSize(400, 300));
    kit::LayoutItem& root = layout.root();
    kit::LayoutItem& sidebar = root.addChild("sidebar");
    kit::LayoutItem& content = root.addChild("content");
    kit::LayoutItem& badge = content.addChild("badge");
    // Anchors are solved in the root's coordinates, and each frame is reported relative to its
    // item's parent.
    ASSERT_TRUE(layout.activate({
        sidebar.left() == root.left() + 10,
        sidebar.top() == root.top() + 10,
        sidebar.bottom() == root.bottom() - 10,
        sidebar.width() == 100,
        content.left() == sidebar.right() + 16,
        content.right() == root.right() - 10,
        content.centerY() == root.centerY(),
        content.height() == content.width() * 0.5,
        badge.centerX() == content.centerX(),
        badge.centerY() == content.centerY(),
        badge.width() == 20,
        badge.height() == 20,
    }));
    layout.layOut();
    expectFrame(root, {0, 0, 400, 300});
    expectFrame(sidebar, {10, 10, 100, 280});
    // content starts at 110 + 16 = 126 and ends at 400 - 10 = 390, so it is 264 wide and 132 high.
    // Centred on 150, its top is 84.
    expectFrame(content, {126, 84, 264, 132});
    // The badge's centre (258, 150) gives an absolute origin of (248, 140), which is (122, 56)
    // within content.
    expectFrame(badge, {122, 56, 20, 20});
}

TEST(Layout, ReportsTheFramesThatAPassChanged) {
    kit::Layout layout;
    ASSERT_TRUE(layout.setRootSize(200, 100));
    kit::LayoutItem& box = layout.root().addChild("box");
    const Constraint inset = box.left() == layout.root().left() + 10;
    ASSERT_TRUE(layout.activate(
        {inset, box.top() == layout.root().top(), box.width() == 50, box.height() == 20}));
    // layOut returns only the items whose frame differs from the previous pass.
    EXPECT_EQ(layout.layOut().size(), 2u) << "root and box appear";
    EXPECT_TRUE(layout.layOut().empty()) << "nothing moved";

    // Moving only the inset changes the box alone. The change carries the frames before and after,
    // and the item's frame already holds the after.
    ASSERT_TRUE(layout.setConstant(inset, 30));
    const auto changes = layout.layOut();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].item, &box);
    EXPECT_EQ(changes[0].before, (LayoutFrame{10, 0, 50, 20}));
    EXPECT_EQ(changes[0].after, (LayoutFrame{30, 0, 50, 20}));
    EXPECT_EQ(box.frame(), changes[0].after);
}

TEST(Layout, ActivatesAndReplacesSetsAsAWhole) {
    kit::Layout layout;
    ASSERT_TRUE(layout.setRootSize(300, 200));
    kit::LayoutItem& root = layout.root();
    kit::LayoutItem& bar = root.addChild("bar");
    kit::LayoutItem& button = root.addChild("button");
    ASSERT_TRUE(layout.activate({bar.left() == root.left() + 30, bar.top() == root.top() + 100,
                                 bar.width() == 240, bar.height() == 16}));
    const kit::ConstraintSet initial{
        (button.top() == root.top() + 50) | priority(999),
        button.centerX() == root.centerX(),
        button.width() >= 224,
        button.height() == 32,
        (button.width() == 0) | priority(1),
    };
    // The priority 1 wish for width 0 meets the required minimum, so the width is 224. Centring on
    // 150 then puts x at 150 - 112 = 38.
    ASSERT_TRUE(layout.setConstraints(button, initial));
    layout.layOut();
    expectFrame(button, {38, 50, 224, 32});

    // height == 32 left behind would contradict the bar's 16.
    const kit::ConstraintSet ontoTheBar{button.left() == bar.left(), button.right() == bar.right(),
                                        button.top() == bar.top(), button.bottom() == bar.bottom()};
    ASSERT_TRUE(layout.setConstraints(button, ontoTheBar));
    // Replacing deactivates every constraint of the old set.
    for (const auto& constraint : initial) {
        EXPECT_FALSE(layout.isActive(constraint)) << constraint.description();
    }
    layout.layOut();
    expectFrame(button, {30, 100, 240, 16});

    // A set that cannot hold is refused whole: the one before stays, and no
    // part of the refused one is left active.
    const Constraint fits = button.left() == root.left();
    // Left at 0 with width 500 puts right at 500, past the root's 300, so the set cannot hold.
    const kit::ConstraintSet impossible{fits, button.width() == 500,
                                        button.right() <= root.right()};
    auto refused = layout.setConstraints(button, impossible);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, SolverError::Kind::UnsatisfiableConstraint);
    EXPECT_FALSE(layout.isActive(fits));
    // The button still owns exactly the previous set.
    EXPECT_EQ(layout.constraintsOf(button).size(), ontoTheBar.size());
    for (const auto& constraint : ontoTheBar) {
        EXPECT_TRUE(layout.isActive(constraint)) << constraint.description();
    }
    layout.layOut();
    expectFrame(button, {30, 100, 240, 16});

    // Activating constraints that are already active is a duplicate. After deactivate, the initial
    // set can be activated directly, outside setConstraints, with the same frame.
    auto twice = layout.activate(ontoTheBar);
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error().kind, SolverError::Kind::DuplicateConstraint);
    layout.deactivate(ontoTheBar);
    ASSERT_TRUE(layout.activate(initial));
    layout.layOut();
    expectFrame(button, {38, 50, 224, 32});
}

TEST(Layout, RefusesARootSizeTheContentCannotTake) {
    kit::Layout layout;
    kit::LayoutItem& root = layout.root();
    kit::LayoutItem& panel = root.addChild("panel");
    ASSERT_TRUE(layout.activate({panel.left() == root.left() + 20, panel.right() == root.right(),
                                 panel.width() >= 300, panel.top() == root.top(),
                                 panel.bottom() == root.bottom()}));
    ASSERT_TRUE(layout.setRootSize(400, 200));
    // left 20 and right at the root's right, with width >= 300, need a root at least 320 wide. 310
    // is refused, so the root keeps 400 x 200 and the panel stays 380 wide.
    auto refused = layout.setRootSize(310, 150);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, SolverError::Kind::UnsatisfiableConstraint);
    layout.layOut();
    expectFrame(root, {0, 0, 400, 200});
    expectFrame(panel, {20, 0, 380, 200});
}

// One item with content 80 wide, against one outside constraint on its width.
TEST(Layout, IntrinsicSizeGivesWayByHuggingAndCompressionResistance) {
    // outside builds the extra constraint on the label, or none. hugging and resistance are the
    // horizontal priorities, and width is the expected result.
    struct Case {
        const char* name;
        std::function<std::optional<Constraint>(const kit::LayoutItem&)> outside;
        int hugging;
        int resistance;
        double width;
    };
    // Hugging keeps the width from growing past 80 and resistance keeps it from shrinking below
    // 80, each at its own priority, and a stronger constraint wins either way. Under a required
    // minimum of 120, hugging pulls only down to 120.
    const Case cases[] = {
        {"content alone", [](const auto&) { return std::nullopt; }, 250, 750, 80},
        {"required minimum: hugging loses, pulls down to it",
         [](const auto& item) { return item.width() >= 120; }, 250, 750, 120},
        {"required maximum: compression loses", [](const auto& item) { return item.width() <= 50; },
         250, 750, 50},
        {"500 stretches past hugging at 250",
         [](const auto& item) { return (item.width() == 200) | priority(500); }, 250, 750, 200},
        {"500 does not squeeze past resistance at 750",
         [](const auto& item) { return (item.width() == 40) | priority(500); }, 250, 750, 80},
        {"800 squeezes past resistance at 750",
         [](const auto& item) { return (item.width() == 40) | priority(800); }, 250, 750, 40},
        {"hugging raised to 600 holds against 500",
         [](const auto& item) { return (item.width() == 200) | priority(500); }, 600, 750, 80},
        {"resistance lowered to 300 gives way to 500",
         [](const auto& item) { return (item.width() == 40) | priority(500); }, 250, 300, 40},
        {"required hugging against a wish",
         [](const auto& item) { return (item.width() == 200) | priority(999); }, 1000, 750, 80},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        kit::Layout layout;
        ASSERT_TRUE(layout.setRootSize(400, 100));
        kit::LayoutItem& label = layout.root().addChild("label");
        ASSERT_TRUE(layout.activate(
            {label.left() == layout.root().left(), label.top() == layout.root().top()}));
        ASSERT_TRUE(label.setIntrinsicSize(80, 20));
        ASSERT_TRUE(label.setContentHuggingPriority(LayoutAxis::Horizontal, testCase.hugging));
        ASSERT_TRUE(
            label.setCompressionResistancePriority(LayoutAxis::Horizontal, testCase.resistance));
        // Only cases that have an outside constraint activate one.
        if (auto outside = testCase.outside(label)) {
            ASSERT_TRUE(layout.activate({*outside}));
        }
        layout.layOut();
        expectFrame(label, {0, 0, testCase.width, 20});
    }
}

TEST(Layout, IntrinsicSizeFollowsItsContentAndRefusesWhatCannotHold) {
    kit::Layout layout;
    ASSERT_TRUE(layout.setRootSize(400, 100));
    kit::LayoutItem& root = layout.root();
    kit::LayoutItem& label = root.addChild("label");
    // Sets a required maximum of 150 and a priority 1 wish for width 10.
    ASSERT_TRUE(layout.activate({label.left() == root.left(), label.top() == root.top(),
                                 label.width() <= 150, (label.width() == 10) | priority(1)}));
    const auto width = [&] {
        layout.layOut();
        return label.frame().width;
    };
    ASSERT_TRUE(label.setIntrinsicSize(80, 20));
    EXPECT_NEAR(width(), 80, tolerance);
    ASSERT_TRUE(label.setIntrinsicSize(120, 20));
    EXPECT_NEAR(width(), 120, tolerance);
    ASSERT_TRUE(label.setIntrinsicSize(200, 20));
    // A content width of 200 is cut to the required maximum of 150.
    EXPECT_NEAR(width(), 150, tolerance);
    ASSERT_TRUE(label.setIntrinsicSize(std::nullopt, 20));
    EXPECT_NEAR(width(), 10, tolerance) << "no content width: the weak wish decides";
    ASSERT_TRUE(label.setIntrinsicSize(60, 20));
    EXPECT_NEAR(width(), 60, tolerance);

    // A content width the required maximum forbids, once resistance is
    // required: refused, and the item stays as it was.
    ASSERT_TRUE(label.setCompressionResistancePriority(LayoutAxis::Horizontal, 1000));
    auto tooWide = label.setIntrinsicSize(200, 30);
    // With resistance required, 200 > 150 cannot hold. The call is refused as a whole, so neither
    // the width nor the new height of 30 takes effect.
    ASSERT_FALSE(tooWide);
    EXPECT_EQ(tooWide.error().kind, SolverError::Kind::UnsatisfiableConstraint);
    EXPECT_EQ(label.intrinsicSize(LayoutAxis::Horizontal), 60);
    EXPECT_EQ(label.intrinsicSize(LayoutAxis::Vertical), 20);
    EXPECT_NEAR(width(), 60, tolerance);
    EXPECT_NEAR(label.frame().height, 20, tolerance);

    ASSERT_TRUE(label.setCompressionResistancePriority(LayoutAxis::Horizontal, 750));
    ASSERT_TRUE(label.setIntrinsicSize(200, 30));
    // With the content now 200 wide, required resistance would again contradict the maximum.
    // Raising the priority is refused, and 750 is kept.
    auto required = label.setCompressionResistancePriority(LayoutAxis::Horizontal, 1000);
    ASSERT_FALSE(required);
    EXPECT_EQ(label.compressionResistancePriority(LayoutAxis::Horizontal), 750);
    EXPECT_NEAR(width(), 150, tolerance);
    EXPECT_NEAR(label.frame().height, 30, tolerance);
}

// The installer window's layouts as the window makes them, its views reduced
// to items with the content sizes their texts would have: the title, the
// background picture, the slogan, the install button in its container, the
// progress area (hidden at first, but laid out), the small print and the
// success line.
class InstallerWindowLayout : public testing::Test {
protected:
    // Gives the items the sizes of their texts and pictures. It then has the window make its ready
    // layout and the progress area's layout, with a 16 high bar and a widest status text of 120.4.
    void SetUp() override {
        ASSERT_TRUE(layout.setRootSize(WindowLayout::width, WindowLayout::height));
        ASSERT_TRUE(title.setIntrinsicSize(90, 16));
        ASSERT_TRUE(background.setIntrinsicSize(1280, 860));
        ASSERT_TRUE(slogan.setIntrinsicSize(290, 16));
        ASSERT_TRUE(button.setIntrinsicSize(54, 20));
        ASSERT_TRUE(status.setIntrinsicSize(88, 17));
        ASSERT_TRUE(policy.setIntrinsicSize(420, 16));
        ASSERT_TRUE(succeeded.setIntrinsicSize(150, 17));
        window.ready();
        // The widest downloading text, "Downloading… 999%", measures 121.
        window.progress(progress, 16, 120.4);
    }

    // Called by WindowLayout to install an item's constraint set. A refused set fails the test
    // with the item's name and the solver's description.
    void constrain(const kit::LayoutItem& item, kit::ConstraintSet set) {
        auto activated = layout.setConstraints(item, std::move(set));
        ASSERT_TRUE(activated) << item.name() << ": " << activated.error().description();
    }

    // Members are initialised in declaration order. layout must therefore come before the items
    // made from its root, and the items before progress and window, which refer to them.
    kit::Layout layout;
    kit::LayoutItem& background = layout.root().addChild("background");
    kit::LayoutItem& title = layout.root().addChild("title");
    kit::LayoutItem& slogan = layout.root().addChild("slogan");
    kit::LayoutItem& progressView = layout.root().addChild("progressView");
    kit::LayoutItem& progressBar = progressView.addChild("progressBar");
    kit::LayoutItem& status = progressView.addChild("status");
    kit::LayoutItem& buttonView = layout.root().addChild("buttonView");
    kit::LayoutItem& button = buttonView.addChild("button");
    kit::LayoutItem& policy = layout.root().addChild("policy");
    kit::LayoutItem& succeeded = layout.root().addChild("succeeded");
    ProgressItems progress{.area = progressView, .bar = progressBar, .status = status};
    // WindowLayout receives the content root and its views, plus the function it calls with an
    // item and the set to apply to it.
    WindowLayout window{{.content = layout.root(),
                         .title = title,
                         .background = background,
                         .slogan = slogan,
                         .buttonView = buttonView,
                         .button = button,
                         .policy = policy},
                        [this](const kit::LayoutItem& item, kit::ConstraintSet set) {
                            constrain(item, std::move(set));
                        }};
};

TEST_F(InstallerWindowLayout, TheReadyWindow) {
    layout.layOut();
    // The required edges beat the picture's own size.
    expectFrame(background, {0, 0, 560, 400});
    // Centred: (560 - 90) / 2 = 235.
    expectFrame(title, {235, 8, 90, 16});
    // Required minimum height 28 beats hugging the 16 of one line of text.
    expectFrame(slogan, {135, 190, 290, 28});
    // 16 below the slogan; the button's hugging pulls the container down to
    // its minimum width, and the container's height squeezes the button.
    expectFrame(buttonView, {168, 234, 224, 32});
    expectFrame(button, {0, 0, 224, 32});
    // The bar gives the area its width, bar and status line its height; the
    // bar is centred in the area, not stretched across it.
    expectFrame(progressView, {160, 242, 240, 47});
    expectFrame(progressBar, {0, 0, 240, 16});
    // The status line is 121 wide, centred in 240: (240 - 121) / 2 = 59.5, at y 30.
    expectFrame(status, {59.5, 30, 121, 17});
    // Centred at (560 - 420) / 2 = 70, with its bottom at 380, 20 above the window's 400.
    expectFrame(policy, {70, 364, 420, 16});
}

TEST_F(InstallerWindowLayout, InstallingShrinksTheButtonOntoTheBar) {
    layout.layOut();
    window.installing(progress);
    const auto changes = layout.layOut();
    std::vector<std::string> moved;
    for (const auto& change : changes) {
        moved.push_back(change.item->name());
    }
    // Only the container and the button move, in that order; the progress area keeps its frame.
    EXPECT_EQ(moved, (std::vector<std::string>{"buttonView", "button"}));
    // The container takes the bar's absolute frame: 160 + 0, 242 + 0, 240 x 16.
    expectFrame(buttonView, {160, 242, 240, 16});
    expectFrame(button, {0, 0, 240, 16});
    expectFrame(progressView, {160, 242, 240, 47});
}

// A longer translation widens the status line up to 380, and the area with it
// (a widget is clipped to its parent); wider still, the line stays at 380 and
// wraps.
TEST_F(InstallerWindowLayout, ALongerTranslationWidensTheStatusLineUpTo380) {
    struct Case {
        double widestText;
        double lineWidth;
    };
    // The line width is the text width rounded up to a whole number and capped at 380, so 299.2
    // gives 300 and 450 gives 380. Going back to 200 checks that the line shrinks again.
    for (const Case c :
         {Case{121, 121}, Case{299.2, 300}, Case{380, 380}, Case{450, 380}, Case{200, 200}}) {
        SCOPED_TRACE(c.widestText);
        window.progress(progress, 16, c.widestText);
        layout.layOut();
        // The area is at least the bar's 240 wide and centred in the 560 window, and the bar and
        // the line are centred within it.
        const double areaWidth = std::max(240.0, c.lineWidth);
        expectFrame(progressView, {(560 - areaWidth) / 2, 242, areaWidth, 47});
        expectFrame(progressBar, {(areaWidth - 240) / 2, 0, 240, 16});
        expectFrame(status, {(areaWidth - c.lineWidth) / 2, 30, c.lineWidth, 17});
    }
}

TEST_F(InstallerWindowLayout, FinishedPutsTheSuccessLineAboveTheButton) {
    window.installing(progress);
    layout.layOut();
    window.finished(progress, succeeded);
    layout.layOut();
    // 28 below the slogan, at least 29 high, the button 14 below it.
    expectFrame(succeeded, {205, 246, 150, 29});
    // The container starts at 246 + 29 + 14 = 289 and is 200 wide, centred at (560 - 200) / 2 =
    // 180.
    expectFrame(buttonView, {180, 289, 200, 32});
    // The progress area lies under the button, the bar filling it.
    expectFrame(progressView, {180, 289, 200, 32});
    expectFrame(progressBar, {0, 0, 200, 32});

    // Counting down, the line takes the width it may have.
    window.countdown(succeeded);
    layout.layOut();
    // The line is centred at (560 - 380) / 2 = 90.
    expectFrame(succeeded, {90, 246, 380, 29});
    expectFrame(buttonView, {180, 289, 200, 32});
}
