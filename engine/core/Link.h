#pragma once

namespace mareldon {

class Linkable;

// The untyped part of a Link: one node in its target's list of links.
class LinkNode {
  public:
    LinkNode(const LinkNode&) = delete;
    LinkNode& operator=(const LinkNode&) = delete;

  protected:
    LinkNode() = default;
    ~LinkNode() { Detach(); }

    inline void Attach(Linkable& anchor, void* target);
    inline void Detach();

    void* object = nullptr;

  private:
    friend class Linkable;
    LinkNode* next = nullptr;
    // The field that points here: the previous node's next, or the target's list head.
    LinkNode** pprev = nullptr;
};

// What a Link may point to. When it goes, every link to it is empty.
//
// Derive from it virtually: an object with several linkable bases (an enemy is a task
// and an attack target) then keeps one list, and a link through any of them is the same.
class Linkable {
  protected:
    Linkable() = default;
    // A copy starts without links: they stay with the original.
    Linkable(const Linkable&) {}
    Linkable& operator=(const Linkable&) { return *this; }
    ~Linkable() { DropLinks(); }

    // Empties every link to this object now. A virtual base goes last, so a class
    // whose partners must see the link empty earlier calls this in its destructor.
    void DropLinks() {
        while (links != nullptr)
            links->Detach();
    }

  private:
    friend class LinkNode;
    LinkNode* links = nullptr;
};

// A pointer to an object this one does not own: the target's destruction empties it, so
// it never dangles. Not copyable; setting and clearing are a few pointer writes, reading
// is a plain load.
template <typename T>
class Link : private LinkNode {
  public:
    Link() = default;

    void Set(T* target) {
        if (target == Get())
            return;
        Detach();
        if (target != nullptr)
            Attach(*target, target);
    }
    Link& operator=(T* target) {
        Set(target);
        return *this;
    }

    T* Get() const { return static_cast<T*>(object); }
    // Reads like the pointer it replaces.
    operator T*() const { return Get(); }  // NOLINT(google-explicit-constructor)
    T* operator->() const { return Get(); }
};

void LinkNode::Attach(Linkable& anchor, void* target) {
    object = target;
    next = anchor.links;
    if (next != nullptr)
        next->pprev = &next;
    pprev = &anchor.links;
    anchor.links = this;
}

void LinkNode::Detach() {
    if (pprev == nullptr)
        return;
    *pprev = next;
    if (next != nullptr)
        next->pprev = pprev;
    next = nullptr;
    pprev = nullptr;
    object = nullptr;
}

}  // namespace mareldon
