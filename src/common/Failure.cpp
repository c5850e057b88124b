#include "common/Failure.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <iostream>
#include <memory>

BrinewellError::BrinewellError(const QString& message)
    : std::runtime_error(message.toStdString()), m_trace(failure::currentTrace(2))
{
}

namespace failure {

namespace {

// backtrace_symbols gives "binary(mangled+0x1f) [0x...]"; demangle the name.
std::string demangleFrame(const char* frame)
{
    std::string line(frame);
    const auto open = line.find('(');
    const auto plus = line.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1)
        return line;
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !name)
        return line;
    return line.substr(0, open + 1) + name.get() + line.substr(plus);
}

} // namespace

std::string currentTrace(int skipFrames)
{
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, count), std::free);
    std::string out;
    if (!symbols)
        return out;
    for (int i = skipFrames; i < count; ++i) {
        out += "  #" + std::to_string(i - skipFrames) + ' ' + demangleFrame(symbols.get()[i]) + '\n';
    }
    return out;
}

void report(const char* operation, const std::string& error, const std::string& trace)
{
    std::cerr << "Brinewell: unexpected failure in " << operation << ": " << error << '\n'
              << "Traceback (most recent call first):\n"
              << trace << std::flush;
}

} // namespace failure
