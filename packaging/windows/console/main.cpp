// SPDX-License-Identifier: GPL-3.0-or-later
// numora.com: the program for a console. numora.exe is a windowed program, which a console does
// not wait for and whose exit code and output it loses; this one starts numora.exe beside it with
// the same command line, waits for it, passes on its output and ends with its exit code. Typed as
// "numora" in a console, it is found before numora.exe, since .COM comes first in PATHEXT.
#include "packaging/windows/console/utf8_stream_decoder.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

constexpr DWORD CannotStart = 1;

// The command line after the program's own name, which ends at its closing quote or at the first
// blank; quotes and backslashes after it stay exactly as they were typed.
const wchar_t* ArgumentsOf(const wchar_t* commandLine)
{
    const wchar_t* p = commandLine;
    if (*p == L'"') {
        ++p;
        while (*p != L'\0' && *p != L'"')
            ++p;
        if (*p == L'"')
            ++p;
    } else {
        while (*p != L'\0' && *p != L' ' && *p != L'\t')
            ++p;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}

std::wstring ModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length
            = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ProgramBesideThis()
{
    std::wstring path = ModulePath();
    const std::size_t slash = path.find_last_of(L"\\/");
    path.resize(slash == std::wstring::npos ? 0 : slash + 1);
    return path + L"numora.exe";
}

void WriteConsoleText(HANDLE console, const std::wstring& text)
{
    const wchar_t* next = text.data();
    DWORD left = static_cast<DWORD>(text.size());
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, next, left, &written, nullptr) || written == 0)
            return;
        next += written;
        left -= written;
    }
}

void WriteError(const std::wstring& message)
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(error, &mode)) {
        WriteConsoleText(error, message);
        return;
    }
    const int size = WideCharToMultiByte(
        CP_UTF8, 0, message.data(), static_cast<int>(message.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()), bytes.data(),
        size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

HANDLE Inheritable(HANDLE handle)
{
    HANDLE copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE
        || !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
            DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

// One of the program's outputs: a console gets a pipe whose text is relayed through the
// console's wide-character output; anything else (a file, a pipe) is handed to the program as it
// is, so its bytes go through untouched.
struct Output
{
    HANDLE own = nullptr;
    HANDLE forProgram = nullptr;
    HANDLE pipe = nullptr;
    HANDLE relay = nullptr;
};

DWORD WINAPI Relay(void* parameter)
{
    Output& output = *static_cast<Output*>(parameter);
    Utf8StreamDecoder decoder(
        [&output](const std::wstring& text) { WriteConsoleText(output.own, text); });
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(output.pipe, buffer, sizeof buffer, &read, nullptr) && read > 0)
        decoder.write(buffer, read);
    decoder.flush();
    return 0;
}

Output Prepare(DWORD which)
{
    Output output;
    output.own = GetStdHandle(which);
    DWORD mode = 0;
    if (!GetConsoleMode(output.own, &mode)) {
        output.forProgram = Inheritable(output.own);
        return output;
    }
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    if (!CreatePipe(&output.pipe, &output.forProgram, &inherit, 0))
        return output;
    SetHandleInformation(output.pipe, HANDLE_FLAG_INHERIT, 0);
    return output;
}

void StartRelay(Output& output)
{
    if (output.forProgram != nullptr)
        CloseHandle(output.forProgram); // the program holds its own end now
    if (output.pipe != nullptr)
        output.relay = CreateThread(nullptr, 0, Relay, &output, 0, nullptr);
}

void FinishRelay(Output& output)
{
    if (output.relay != nullptr) {
        WaitForSingleObject(output.relay, INFINITE);
        CloseHandle(output.relay);
    }
    if (output.pipe != nullptr)
        CloseHandle(output.pipe);
}

// A job that ends the program when this one ends, as Ctrl+C or closing the console does: the
// console's user stops the program, not only the wait for it.
HANDLE JobEndingWithThis()
{
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

} // namespace

int wmain()
{
    const std::wstring program = ProgramBesideThis();
    std::wstring commandLine = L"\"" + program + L"\" " + ArgumentsOf(GetCommandLineW());

    Output output = Prepare(STD_OUTPUT_HANDLE);
    Output error = Prepare(STD_ERROR_HANDLE);
    const HANDLE input = Inheritable(GetStdHandle(STD_INPUT_HANDLE));

    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output.forProgram;
    startup.hStdError = error.forProgram;
    PROCESS_INFORMATION process {};
    // Suspended until it is in the job, so that nothing it starts escapes the job.
    const bool started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
        CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
    const DWORD startError = GetLastError();
    const HANDLE job = started ? JobEndingWithThis() : nullptr;
    if (job != nullptr)
        AssignProcessToJobObject(job, process.hProcess);
    if (input != nullptr)
        CloseHandle(input);
    StartRelay(output);
    StartRelay(error);

    DWORD exitCode = CannotStart;
    if (started) {
        ResumeThread(process.hThread);
        CloseHandle(process.hThread);
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hProcess);
    }
    FinishRelay(output);
    FinishRelay(error);
    if (!started) {
        wchar_t reason[512] = L"";
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
            startError, 0, reason, sizeof reason / sizeof reason[0], nullptr);
        WriteError(L"numora: cannot start " + program + L": " + reason);
    }
    return static_cast<int>(exitCode);
}
