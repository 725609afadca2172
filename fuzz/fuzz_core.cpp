// Feeds arbitrary texts to StrToInt and EvaluateProblem. Either gives its result, or fails with
// one of the core's messages; nothing else may come out, and nothing may crash.

#include "core/core.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsNotAnIntegerMessage(std::string_view message, std::string_view text)
{
    return message == numora::message::NotAnInteger(text);
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool IsAnswerText(std::string_view answer, std::string_view separator)
{
    if (answer.empty())
        return false;
    for (std::size_t i = 0; i < answer.size();) {
        if (answer.compare(i, separator.size(), separator) == 0) {
            i += separator.size();
            continue;
        }
        const char c = answer[i];
        if (!((c >= '0' && c <= '9') || c == '-' || c == 'E'))
            return false;
        ++i;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A message is a C string, so a text is taken up to its first NUL, as a text box gives it.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));

    try {
        const std::int32_t value = numora::StrToInt(text);
        // An accepted decimal text reads back to the same value.
        Check(numora::StrToInt(numora::IntToStr(value)) == value);
    } catch (const numora::Error& error) {
        Check(IsNotAnIntegerMessage(error.what(), text));
    }

    // The first byte picks the separator: the full stop, the comma or a multi-byte one.
    constexpr std::string_view Separators[] = { ".", ",", "٫" };
    const std::string_view separator = Separators[size ? data[0] % 3 : 0];
    std::string destination = "previous";
    try {
        if (numora::EvaluateProblem(text, destination, separator))
            Check(IsAnswerText(destination, separator));
        else
            Check(destination == "previous");
    } catch (const numora::Error& error) {
        const std::string_view message = error.what();
        Check(destination == "previous");
        Check(message == numora::message::FloatDivisionByZero
            || message == numora::message::InvalidFloatOperation
            || (message.size() >= 2 && message.front() == '\''
                && EndsWith(message, "' is not a valid integer value")));
    }
    return 0;
}
