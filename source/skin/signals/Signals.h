#pragma once

// A small single-threaded signal/slot library. A Signal keeps its slots in a
// circular, doubly linked ring in connection order; each slot is a member
// function bound to an object deriving from Trackable. A connection ends by
// itself when either side is destroyed.
//
// Emission is safe against slots that disconnect themselves or other slots of
// the same signal, or destroy their own Trackable: the walk holds a reference
// on the node it is calling, and nodes released during an emission are only
// freed once the outermost emission has finished, so the walk never follows a
// pointer into freed memory. (Destroying the emitting Signal itself from one
// of its slots is still not allowed.)

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

/** Placeholder for the N-th signal argument (from 1) when binding a member function. */
template <int N>
struct ArgPlaceholder
{};

namespace std
{
template <int N>
struct is_placeholder<ArgPlaceholder<N>> : std::integral_constant<int, N>
{};
} // namespace std

namespace Signals
{
namespace Lib
{
/** Result collector: void slots return nothing and the walk always continues. */
template <typename Result>
struct CollectorDefault;

template <>
struct CollectorDefault<void>
{
    using CollectorResult = void;
    void result() {}
    bool operator()() { return true; }
};

template <typename Collector, typename Signature>
struct CollectorInvocation;

template <typename Collector, typename... Args>
struct CollectorInvocation<Collector, void (Args...)>
{
    bool invoke (Collector& collector, const std::function<void (Args...)>& slot, Args... args) const
    {
        slot (args...);
        return collector();
    }
};

/** One node of a signal's ring. The head node carries no slot; it also keeps
    the emission depth and the nodes waiting to be freed when it ends. */
template <typename Signature>
struct SlotNode
{
    SlotNode* next = nullptr;
    SlotNode* prev = nullptr;
    std::function<Signature> function;
    int refCount = 1;

    int emitting = 0;                // head only
    SlotNode* pendingFree = nullptr; // head only: singly linked through pendingFree
};

template <typename Signature>
void releaseNode (SlotNode<Signature>* head, SlotNode<Signature>* node)
{
    if (--node->refCount > 0)
        return;

    if (head != nullptr && head != node && head->emitting > 0)
    {
        node->pendingFree = head->pendingFree;
        head->pendingFree = node;
        return;
    }
    delete node;
}

/** Splices a node out of its ring. Its own next/prev stay as they were, so an
    emission standing on it can still move on. */
template <typename Signature>
void unlinkNode (SlotNode<Signature>* head, SlotNode<Signature>* node)
{
    node->function = nullptr;
    if (node->next != nullptr)
        node->next->prev = node->prev;
    if (node->prev != nullptr)
        node->prev->next = node->next;
    releaseNode (head, node);
}

class ConnectionBase
{
public:
    virtual ~ConnectionBase() = default;
    virtual void disconnect() = 0;
};

template <typename Signature, typename Collector>
class Connection : public ConnectionBase
{
public:
    using Node = SlotNode<Signature>;

    Connection (Node** ringReference, Node* slotNode)
        : ring (ringReference),
          node (slotNode)
    {}
    ~Connection() override { disconnect(); }

    void disconnect() override
    {
        if (ring == nullptr)
            return;

        if (Node* head = *ring; head != nullptr && head->next != nullptr && head->next != head)
        {
            for (Node* n = head->next; n != head; n = n->next)
                if (n == node)
                {
                    unlinkNode (head, node);
                    break;
                }
        }
        ring = nullptr;
    }

private:
    Node** ring;
    Node* node;
};

template <typename Signature, typename Collector>
class ProtoSignal;

template <typename Collector, typename... Args>
class ProtoSignal<void (Args...), Collector> : private CollectorInvocation<Collector, void (Args...)>
{
public:
    ProtoSignal() = default;
    ProtoSignal (const ProtoSignal&) = delete;
    ProtoSignal& operator= (const ProtoSignal&) = delete;

    /** Calls every connected slot, first connected first. */
    void emit (Args... args)
    {
        Node* head = ringHead;
        if (head == nullptr)
            return;

        ++head->emitting;
        Collector collector;
        Node* node = head;
        do
        {
            if (node->function)
            {
                ++node->refCount;
                this->invoke (collector, node->function, args...);
                Node* next = node->next;
                releaseNode (head, node);
                node = next;
            }
            else
            {
                node = node->next;
            }
        } while (node != head);

        if (--head->emitting == 0)
            freePending (head);
    }

protected:
    using Node = SlotNode<void (Args...)>;

    ~ProtoSignal()
    {
        if (ringHead == nullptr)
            return;

        while (ringHead->next != ringHead)
            unlinkNode (ringHead, ringHead->next);

        freePending (ringHead);
        ringHead->refCount -= 2;
        delete ringHead;
        ringHead = nullptr;
    }

    /** Appends a slot at the end of the ring and returns its node. */
    Node* insertSlot (std::function<void (Args...)> slot)
    {
        if (ringHead == nullptr)
        {
            ringHead = new Node();
            ringHead->refCount = 2;
            ringHead->next = ringHead;
            ringHead->prev = ringHead;
        }

        auto* node = new Node();
        node->function = std::move (slot);
        node->prev = ringHead->prev;
        node->next = ringHead;
        ringHead->prev->next = node;
        ringHead->prev = node;
        return node;
    }

    Node* ringHead = nullptr;

private:
    static void freePending (Node* head)
    {
        while (Node* node = head->pendingFree)
        {
            head->pendingFree = node->pendingFree;
            delete node;
        }
    }
};
} // namespace Lib

template <typename Signature, typename Collector = Lib::CollectorDefault<void>>
class Signal;

/** Base of every object whose member functions are connected to a signal. */
class Trackable
{
public:
    Trackable() = default;
    Trackable (const Trackable&) = delete;
    Trackable& operator= (const Trackable&) = delete;

    virtual ~Trackable()
    {
        for (auto& weak : trackedConnections)
            if (auto connection = weak.lock())
                connection->disconnect();
    }

private:
    template <typename, typename>
    friend class Signal;

    std::vector<std::weak_ptr<Lib::ConnectionBase>> trackedConnections;
};

template <typename Collector, typename... Args>
class Signal<void (Args...), Collector> : private Lib::ProtoSignal<void (Args...), Collector>
{
    using Proto = Lib::ProtoSignal<void (Args...), Collector>;
    using ConnectionType = Lib::Connection<void (Args...), Collector>;

public:
    Signal() = default;

    virtual ~Signal()
    {
        // Last first; each connection's destructor takes its slot out of the ring.
        while (! connections.empty())
            connections.pop_back();
    }

    using Proto::emit;

    /** Connects object->method; the connection ends when either side is destroyed. */
    template <typename Object, typename Class>
    void connect (Object* object, void (Class::*method) (Args...))
    {
        static_assert (std::is_base_of_v<Trackable, Object>, "slots must belong to a Signals::Trackable");
        connectBound (object, method, std::index_sequence_for<Args...> {});
    }

    /** Connections made so far, including inert ones whose slot has gone. */
    std::size_t connectionCount() const noexcept { return connections.size(); }

private:
    template <typename Object, typename Method, std::size_t... Is>
    void connectBound (Object* object, Method method, std::index_sequence<Is...>)
    {
        auto* node = this->insertSlot (std::bind (method, object, ArgPlaceholder<(int) Is + 1> {}...));

        std::shared_ptr<ConnectionType> connection;
        try
        {
            connection = std::make_shared<ConnectionType> (&this->ringHead, node);
        }
        catch (...)
        {
            Lib::unlinkNode (this->ringHead, node);
            throw;
        }

        // If either list cannot grow, `connection` dies on the way out and
        // takes its slot with it, so the ring stays consistent.
        static_cast<Trackable*> (object)->trackedConnections.push_back (connection);
        connections.push_back (std::move (connection));
    }

    std::vector<std::shared_ptr<Lib::ConnectionBase>> connections;
};
} // namespace Signals
