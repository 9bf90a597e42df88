#pragma once

// The IUnknown (and IInspectable) half of an object of the app's own that
// Windows calls: the adapter's completion delegates and read buffer, and the
// scripted session manager of the tests under wine. Objects are agile (any
// thread may call them) and go with their last Release.

#include "media/win/winrt_abi.h"

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace winrt_abi {

TAV_COM_OBJECTS_BEGIN

// Implements `First` and `Others`; `First` is the object's identity, the
// interface QueryInterface gives for IUnknown (and IInspectable).
template <typename First, typename... Others> class ComObject : public First, public Others... {
public:
    HResult TAV_WINRT_CALL QueryInterface(const Guid &wanted, void **object) override {
        if (!object)
            return e_pointer;
        *object = nullptr;
        if (wanted == IUnknown::iid || wanted == iid_agile_object || wanted == iid_of<First> ||
            (std::is_base_of_v<IInspectable, First> && wanted == IInspectable::iid))
            *object = static_cast<First *>(this);
        else
            (void)((wanted == iid_of<Others> ? (*object = static_cast<Others *>(this), true)
                                              : false) ||
                   ...);
        if (!*object)
            return e_nointerface;
        AddRef();
        return s_ok;
    }
    std::uint32_t TAV_WINRT_CALL AddRef() override { return ++_references; }
    std::uint32_t TAV_WINRT_CALL Release() override {
        const std::uint32_t left = --_references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    std::atomic<std::uint32_t> _references{1};
};

// A ComObject whose `First` is an IInspectable: no interface list to give,
// no class name, base trust.
template <typename First, typename... Others>
class InspectableObject : public ComObject<First, Others...> {
public:
    HResult TAV_WINRT_CALL GetIids(std::uint32_t *count, Guid **iids) override {
        if (!count || !iids)
            return e_pointer;
        *count = 0;
        *iids = nullptr;
        return s_ok;
    }
    HResult TAV_WINRT_CALL GetRuntimeClassName(HString *name) override {
        if (!name)
            return e_pointer;
        *name = nullptr;
        return s_ok;
    }
    HResult TAV_WINRT_CALL GetTrustLevel(TrustLevel *level) override {
        if (!level)
            return e_pointer;
        *level = TrustLevel::Base;
        return s_ok;
    }
};

TAV_COM_OBJECTS_END

} // namespace winrt_abi
