// WinInet as the framework's second HTTP client uses it, over libcurl.
// Covers: InternetOpenA, InternetConnectA (http service), HttpOpenRequestA,
// HttpSendRequestA (extra header lines and a request body), HttpQueryInfoA
// of the status code (as a number or as text), InternetReadFile (streamed,
// blocking), InternetCloseHandle, and the flags below. Redirects are followed
// within the scheme; one that changes scheme is followed only under the
// matching INTERNET_FLAG_IGNORE_REDIRECT_TO_* flag. Certificates are checked.
// Leaves out: the cache, cookies, proxies, asynchronous mode, FTP/Gopher,
// the other query levels, the INTERNET_* error codes (GetLastError gives
// ERROR_INVALID_HANDLE, ERROR_INVALID_PARAMETER or ERROR_INSUFFICIENT_BUFFER,
// else ERROR_READ_FAULT).
#pragma once

#include <windows.h>

typedef void* HINTERNET;
typedef WORD INTERNET_PORT;

#define INTERNET_OPEN_TYPE_PRECONFIG 0
#define INTERNET_SERVICE_HTTP 3
#define INTERNET_FLAG_NO_CACHE_WRITE 0x4000000
#define INTERNET_FLAG_SECURE 0x800000
#define INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP 0x8000
#define INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS 0x4000
#define HTTP_QUERY_STATUS_CODE 19
#define HTTP_QUERY_FLAG_NUMBER 0x20000000

HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR proxyBypass, DWORD flags);
HINTERNET InternetConnectA(HINTERNET internet, LPCSTR serverName, INTERNET_PORT serverPort, LPCSTR userName,
                           LPCSTR password, DWORD service, DWORD flags, DWORD_PTR context);
HINTERNET HttpOpenRequestA(HINTERNET connection, LPCSTR verb, LPCSTR objectName, LPCSTR version, LPCSTR referrer,
                           LPCSTR* acceptTypes, DWORD flags, DWORD_PTR context);
BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headersLength, LPVOID optional, DWORD optionalLength);
BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD index);
BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD numberOfBytesToRead, LPDWORD numberOfBytesRead);
BOOL InternetCloseHandle(HINTERNET internet);
