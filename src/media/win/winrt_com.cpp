#include "media/win/winrt_com.h"

#include "media/core/media_log.h"

#include <QDebug>

#include <string>

// The Windows Runtime's own functions, exported by every Windows 10 (the
// api-ms-win-core-winrt sets the runtimeobject import library names).
extern "C" {
winrt_abi::HResult TAV_WINRT_CALL RoInitialize(int type);
winrt_abi::HResult TAV_WINRT_CALL RoGetActivationFactory(winrt_abi::HString class_id,
                                                         const winrt_abi::Guid &iid,
                                                         void **factory);
winrt_abi::HResult TAV_WINRT_CALL WindowsCreateString(const wchar_t *text, std::uint32_t length,
                                                      winrt_abi::HString *string);
winrt_abi::HResult TAV_WINRT_CALL WindowsDeleteString(winrt_abi::HString string);
const wchar_t *TAV_WINRT_CALL WindowsGetStringRawBuffer(winrt_abi::HString string,
                                                        std::uint32_t *length);
}

namespace winrt_com {

namespace {

constexpr int ro_init_multithreaded = 1;

QString hresult_text(HResult hr) {
    return QStringLiteral("0x%1").arg(std::uint32_t(hr), 8, 16, QLatin1Char('0'));
}

} // namespace

[[noreturn]] void fail(HResult hr, const char *what) {
    const QString message = QStringLiteral("%1 failed: %2").arg(QLatin1String(what), hresult_text(hr));
    qCDebug(lcMedia).noquote() << "Windows Runtime:" << message;
    throw PlatformError(message.toStdString());
}

void check(HResult hr, const char *what) {
    if (hr < 0)
        fail(hr, what);
}

HStringOwner::HStringOwner(const QString &text) {
    check(WindowsCreateString(reinterpret_cast<const wchar_t *>(text.utf16()),
                              std::uint32_t(text.size()), &_string),
          "WindowsCreateString");
}

HStringOwner::~HStringOwner() {
    if (_string)
        WindowsDeleteString(_string);
}

HString *HStringOwner::put() {
    if (_string)
        WindowsDeleteString(std::exchange(_string, nullptr));
    return &_string;
}

QString HStringOwner::to_qstring() const {
    std::uint32_t length = 0;
    const wchar_t *text = WindowsGetStringRawBuffer(_string, &length);
    return text ? QString::fromWCharArray(text, qsizetype(length)) : QString();
}

void ensure_apartment() {
    static thread_local const bool joined = [] {
        const HResult hr = RoInitialize(ro_init_multithreaded);
        if (hr < 0 && hr != rpc_e_changed_mode)
            qCDebug(lcMedia).noquote() << "Windows Runtime: RoInitialize failed:" << hresult_text(hr);
        return true;
    }();
    (void)joined;
}

void *activation_factory(const wchar_t *class_name, const Guid &iid) {
    ensure_apartment();
    const QString name = QString::fromWCharArray(class_name);
    const HStringOwner class_id(name);
    void *factory = nullptr;
    const HResult hr = RoGetActivationFactory(class_id.get(), iid, &factory);
    if (hr < 0) {
        const std::string what = "activating " + name.toStdString();
        fail(hr, what.c_str());
    }
    qCDebug(lcMedia).noquote() << "Windows Runtime: activated" << name;
    return factory;
}

HResult error_code_of(const ComPtr<IAsyncInfo> &info) {
    HResult code = e_fail;
    if (info && info->get_ErrorCode(&code) < 0)
        code = e_fail;
    return code;
}

} // namespace winrt_com
