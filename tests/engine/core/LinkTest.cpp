/*
 * Tests Link<T>, a pointer to a Linkable that reads null once its target is destroyed or calls
 * DropLinks. Each target keeps a list of the links that point at it. Assigning a link moves it
 * from one target's list to another's, and destroying a link takes it off its list. Because
 * Linkable is a virtual base, a type with several linkable bases has only one list. Copying a
 * target brings no links with it, and a TaskObject empties its links before its children are
 * destroyed.
 */
#include "engine/core/Link.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/TaskObject.h"

namespace mareldon {
namespace {

// Inheriting Linkable virtually matches First and Second. Drop empties every link to this target
// while it stays alive.
struct Target : virtual Linkable {
    int value = 0;
    void Drop() { DropLinks(); }
};

// Two linkable bases, as an enemy is a task and an attack target.
struct First : virtual Linkable {
    virtual ~First() = default;
};
struct Second : virtual Linkable {
    virtual ~Second() = default;
};
// Both holds only one Linkable subobject, through the virtual inheritance in First and Second, so
// links made through any of the three types join one list.
struct Both : First, Second {};

TEST(LinkTest, TargetGoingFirstEmptiesTheLink) {
    Link<Target> link;
    EXPECT_EQ(link.Get(), nullptr);
    auto target = std::make_unique<Target>();
    link = target.get();
    target->value = 7;
    EXPECT_EQ(link.Get(), target.get());
    EXPECT_EQ(link->value, 7);
    target.reset();
    EXPECT_EQ(link.Get(), nullptr);
}

TEST(LinkTest, LinkGoingFirstLeavesTheTargetsOtherLinks) {
    auto target = std::make_unique<Target>();
    Link<Target> kept;
    kept = target.get();
    {
        auto first = std::make_unique<Link<Target>>();
        auto middle = std::make_unique<Link<Target>>();
        first->Set(target.get());
        middle->Set(target.get());
        // This link is destroyed while its target lives. If its entry stayed on the target's list,
        // destroying the target would write through freed memory.
        first.reset();
    }
    // The target's list no longer holds the links that went: its end writes only the kept one.
    target.reset();
    EXPECT_EQ(kept.Get(), nullptr);
}

TEST(LinkTest, RelinkingMovesTheLinkToTheNewTarget) {
    Target a;
    auto b = std::make_unique<Target>();
    Link<Target> link;
    link = &a;
    link = &a;  // the same target again changes nothing
    link = b.get();
    EXPECT_EQ(link.Get(), b.get());
    b.reset();
    EXPECT_EQ(link.Get(), nullptr);

    link = &a;
    link = nullptr;
    EXPECT_EQ(link.Get(), nullptr);
    {
        Link<Target> other;
        other = &a;
        a.Drop();
        EXPECT_EQ(other.Get(), nullptr);
    }
}

TEST(LinkTest, ManyLinksAndAnArrayOfLinksEmptyTogether) {
    auto shared = std::make_unique<Target>();
    Target other;
    // Even slots point at shared and odd slots at other, which outlives the test, so only the even
    // slots should empty.
    Link<Target> slots[6];
    for (int i = 0; i < 6; ++i)
        slots[i] = i % 2 == 0 ? shared.get() : &other;
    Link<Target> single;
    single = shared.get();
    // Unlinking from the middle of the target's list keeps the rest of it whole.
    slots[2] = nullptr;
    shared.reset();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(slots[i].Get(), i % 2 == 0 ? nullptr : &other) << i;
    EXPECT_EQ(single.Get(), nullptr);
}

TEST(LinkTest, LinksThroughEitherBaseShareOneList) {
    auto both = std::make_unique<Both>();
    Link<First> first;
    Link<Second> second;
    Link<Both> whole;
    first = both.get();
    second = both.get();
    whole = both.get();
    // Get returns the Second subobject, and casting it down must give back the same object that
    // was linked.
    EXPECT_EQ(static_cast<Both*>(second.Get()), both.get());
    both.reset();
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(whole.Get(), nullptr);
}

TEST(LinkTest, ACopyOfATargetHasNoLinks) {
    auto original = std::make_unique<Target>();
    Link<Target> link;
    link = original.get();
    {
        // Neither the copy nor the assigned target may take over the original's list. Otherwise
        // their end at this brace would empty link early.
        Target copy(*original);
        Target assigned;
        assigned = *original;
    }
    EXPECT_EQ(link.Get(), original.get());
    original.reset();
    EXPECT_EQ(link.Get(), nullptr);
}

// A child that notes, as it goes, what its partner's link to its parent shows.
class WatchingChild : public TaskObject {
  public:
    WatchingChild(TaskObject* parent, const Link<TaskObject>* partner, bool* sawParent)
        : TaskObject(parent, 0), partner(partner), sawParent(sawParent) {}
    // This runs while the parent is being deleted and records whether the partner's link still
    // pointed at the parent.
    ~WatchingChild() override { *sawParent = partner->Get() != nullptr; }

  private:
    const Link<TaskObject>* partner;
    bool* sawParent;
};

// sawParent starts true, so the check passes only if deleting the parent destroyed the child and
// the link was already null then.
TEST(LinkTest, LinksToATaskAreEmptyBeforeItsChildrenGo) {
    Link<TaskObject> partner;
    bool sawParent = true;
    auto* parent = new TaskObject(nullptr, 0);
    new WatchingChild(parent, &partner, &sawParent);
    partner = parent;
    delete parent;
    EXPECT_FALSE(sawParent);
    EXPECT_EQ(partner.Get(), nullptr);
}

}  // namespace
}  // namespace mareldon
