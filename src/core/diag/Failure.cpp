/*
 * Describes a caught exception as text: its what() message and the name of its dynamic type.
 */
#include "Failure.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace velmora::diag {

QString messageOf(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

QString classNameOf(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free; when demangling fails, the
    // mangled name serves.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

} // namespace velmora::diag
