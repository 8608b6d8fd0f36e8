#include "platform/ShellShortcut.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <objbase.h>
#include <objidl.h>
#include <shlguid.h>
#include <shobjidl.h>

#include <vector>

namespace velmora::platform {

namespace {

// COM for the calling thread for as long as the object lives. A thread that already has it keeps
// it (Qt's window thread has it in a single-threaded apartment); the shell-link object works in
// either kind of apartment.
class ComScope {
public:
    ComScope()
        : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(result_))
            ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT result_;
};

// Releases the interface it holds when it goes.
template <class T> class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (p_)
            p_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    void** out() { return reinterpret_cast<void**>(&p_); }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

QString failure(HRESULT result) {
    return QStringLiteral("не удалось составить ярлык (код 0x%1)")
        .arg(quint32(result), 8, 16, QLatin1Char('0'));
}

// The longest text a link's string can hold: the longest command line Windows accepts.
constexpr int kTextSize = 32768;

QString readText(HRESULT (IShellLinkW::*get)(LPWSTR, int), IShellLinkW* link) {
    std::vector<wchar_t> buffer(kTextSize, L'\0');
    if (FAILED((link->*get)(buffer.data(), kTextSize)))
        return {};
    return QString::fromWCharArray(buffer.data());
}

} // namespace

QString shellShortcutExtension() {
    return QStringLiteral(".lnk");
}

// The link is made in memory (IPersistStream), so the caller writes its bytes the way every file
// of the program is written: whole, through a temporary file, keeping the old one on failure.
QByteArray shellShortcutFile(const ShellShortcut& shortcut, QString* error) {
    const ComScope com;
    ComRef<IShellLinkW> link;
    HRESULT result = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IShellLinkW, link.out());
    const QString target = QDir::toNativeSeparators(shortcut.target);
    const QString folder = QDir::toNativeSeparators(shortcut.workingFolder);
    if (SUCCEEDED(result))
        result = link->SetPath(wide(target));
    // The parameter text goes in as it stands: the program gets it as its command line.
    if (SUCCEEDED(result))
        result = link->SetArguments(wide(shortcut.arguments));
    if (SUCCEEDED(result))
        result = link->SetDescription(wide(shortcut.description));
    if (SUCCEEDED(result))
        result = link->SetWorkingDirectory(wide(folder));
    if (SUCCEEDED(result) && !shortcut.icon.isEmpty())
        result = link->SetIconLocation(wide(QDir::toNativeSeparators(shortcut.icon)), 0);
    ComRef<IPersistStream> persist;
    if (SUCCEEDED(result))
        result = link->QueryInterface(IID_IPersistStream, persist.out());
    ComRef<IStream> stream;
    if (SUCCEEDED(result))
        result = ::CreateStreamOnHGlobal(nullptr, TRUE, reinterpret_cast<IStream**>(stream.out()));
    if (SUCCEEDED(result))
        result = persist->Save(stream.get(), TRUE);
    ULARGE_INTEGER size{};
    if (SUCCEEDED(result))
        result = stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &size);
    HGLOBAL memory = nullptr;
    if (SUCCEEDED(result))
        result = ::GetHGlobalFromStream(stream.get(), &memory);
    if (FAILED(result)) {
        if (error)
            *error = failure(result);
        return {};
    }
    // The memory block may be larger than what was written: only the stream's length counts.
    QByteArray bytes;
    if (const void* data = ::GlobalLock(memory)) {
        bytes = QByteArray(static_cast<const char*>(data), qsizetype(size.QuadPart));
        ::GlobalUnlock(memory);
    }
    if (bytes.isEmpty() && error)
        *error = failure(E_OUTOFMEMORY);
    return bytes;
}

bool readShellShortcut(const QString& fileName, ShellShortcut* shortcut) {
    if (!QFileInfo(fileName).isFile())
        return false;
    const ComScope com;
    ComRef<IShellLinkW> link;
    ComRef<IPersistFile> file;
    HRESULT result = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IShellLinkW, link.out());
    if (SUCCEEDED(result))
        result = link->QueryInterface(IID_IPersistFile, file.out());
    if (SUCCEEDED(result))
        result = file->Load(wide(QDir::toNativeSeparators(fileName)), STGM_READ);
    if (FAILED(result))
        return false;

    ShellShortcut read;
    // The target in its UNC form where it has one (a mapped drive's network path).
    std::vector<wchar_t> path(kTextSize, L'\0');
    if (SUCCEEDED(link->GetPath(path.data(), kTextSize, nullptr, SLGP_UNCPRIORITY)))
        read.target = QString::fromWCharArray(path.data());
    read.arguments = readText(&IShellLinkW::GetArguments, link.get());
    read.workingFolder = readText(&IShellLinkW::GetWorkingDirectory, link.get());
    read.description = readText(&IShellLinkW::GetDescription, link.get());
    *shortcut = read;
    return true;
}

} // namespace velmora::platform
