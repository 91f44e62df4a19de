/* The least a Windows program can do for one role query: the form post and the page request
 * through WinInet, the page from UTF-8 to UTF-16, VBScript.RegExp over it, and the four cells
 * of each row written out in UTF-8. bench/windows_query.py times zerulin-query against it.
 *
 * Usage: minimal_wininet_query HOST PORT NUMBER */
#include <windows.h>
#include <oleauto.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wininet.h>

/* There are six capture groups, and the output keeps only the first four. Each `[\s|\S]*?` is a
   lazy gap that can cross line breaks between cells. */
static const char kPattern[] =
    "<td>(.*?)</td>[\\s|\\S]*?\">(.*?)</td>[\\s|\\S]*?<td>(.*?)</td>[\\s|\\S]*?<td>(.*?)</td>"
    "[\\s|\\S]*?<td>(.*?)</td>[\\s|\\S]*?<td>(.*?)</td>";

/* The request is reloaded from the server and not written to the cache, so every run reaches the
   network. */
static const DWORD kFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;

/* Sends one request and returns its body (malloc'ed, *length bytes); NULL on failure. */
static char* Request(HINTERNET connection, const char* verb, const char* path, const char* body,
                     DWORD* length) {
  /* These headers go with both the POST and the GET. The length passed below leaves out the
     terminating zero. */
  static const char kHeaders[] =
      "Accept: */*\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";
  HINTERNET request = HttpOpenRequestA(connection, verb, path, "HTTP/1.1", NULL, NULL, kFlags, 0);
  char* page = NULL;
  DWORD size = 0, capacity = 0, read = 0;
  if (request != NULL &&
      HttpSendRequestA(request, kHeaders, sizeof kHeaders - 1, (void*)body,
                       body != NULL ? (DWORD)strlen(body) : 0)) {
    /* The buffer starts at 64 KB, and each read asks for up to 1024 bytes. It doubles as soon as
       fewer than 1024 bytes are free, so the next read always fits. For example, once the page
       passes 64,512 bytes the buffer grows to 128 KB. */
    capacity = 1 << 16;
    page = malloc(capacity);
    /* The loop ends when the body is exhausted (a read of 0 bytes) or when a read fails. */
    while (page != NULL && InternetReadFile(request, page + size, 1024, &read) && read > 0) {
      size += read;
      if (capacity - size < 1024) page = realloc(page, capacity *= 2);
    }
  }
  if (request != NULL) InternetCloseHandle(request);
  *length = size;
  return page;
}

/* Calls a method or reads a property by name. The raw result is left in `result` for the caller to
   clear. The result is returned only when it is an object; a NULL `object` gives NULL and an empty
   result, so later calls in a chain also come back empty. */
static IDispatch* Get(IDispatch* object, const wchar_t* name, VARIANT* arguments, UINT count,
                      VARIANT* result) {
  DISPID id;
  DISPPARAMS parameters = {arguments, NULL, count, 0};
  VariantInit(result);
  if (object == NULL || FAILED(object->lpVtbl->GetIDsOfNames(object, &IID_NULL, (wchar_t**)&name,
                                                             1, LOCALE_USER_DEFAULT, &id))) {
    return NULL;
  }
  /* Asking for METHOD | PROPERTYGET lets one helper serve Execute as well as Count and Item. */
  object->lpVtbl->Invoke(object, id, &IID_NULL, LOCALE_USER_DEFAULT,
                         DISPATCH_METHOD | DISPATCH_PROPERTYGET, &parameters, result, NULL, NULL);
  return V_VT(result) == VT_DISPATCH ? V_DISPATCH(result) : NULL;
}

static void Put(IDispatch* object, const wchar_t* name, VARIANT value) {
  DISPID id, put = DISPID_PROPERTYPUT;
  /* A property put needs the single named argument DISPID_PROPERTYPUT. */
  DISPPARAMS parameters = {&value, &put, 1, 1};
  if (SUCCEEDED(object->lpVtbl->GetIDsOfNames(object, &IID_NULL, (wchar_t**)&name, 1,
                                              LOCALE_USER_DEFAULT, &id))) {
    object->lpVtbl->Invoke(object, id, &IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT,
                           &parameters, NULL, NULL, NULL);
  }
}

static VARIANT Boolean(BOOL value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

static VARIANT Index(long index) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = index;
  return v;
}

int main(int argc, char** argv) {
  char path[64], form[64];
  DWORD length = 0;
  if (argc != 4) return 2;
  snprintf(path, sizeof path, "/%s.html", argv[3]);
  snprintf(form, sizeof form, "qq=%s", argv[3]);

  HINTERNET internet = InternetOpenA("Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)",
                                     INTERNET_OPEN_TYPE_DIRECT, NULL, NULL, 0);
  HINTERNET connection = InternetConnectA(internet, argv[1], (INTERNET_PORT)atoi(argv[2]), NULL,
                                          NULL, INTERNET_SERVICE_HTTP, 0, 0);
  /* The form post's body is discarded. Only the page from the GET that follows is parsed. */
  free(Request(connection, "POST", "/index/ajax_lol.html", form, &length));
  char* page = Request(connection, "GET", path, NULL, &length);
  InternetCloseHandle(connection);
  InternetCloseHandle(internet);
  if (page == NULL) return 5;

  /* The first call only measures the UTF-16 length, and the second converts into a BSTR of exactly
     that many units. */
  int units = MultiByteToWideChar(CP_UTF8, 0, page, (int)length, NULL, 0);
  BSTR subject = SysAllocStringLen(NULL, (UINT)units);
  MultiByteToWideChar(CP_UTF8, 0, page, (int)length, subject, units);
  free(page);

  CoInitialize(NULL);
  CLSID regExpClass;
  IDispatch* regExp = NULL;
  if (FAILED(CLSIDFromProgID(L"VBScript.RegExp", &regExpClass)) ||
      FAILED(CoCreateInstance(&regExpClass, NULL, CLSCTX_INPROC_SERVER, &IID_IDispatch,
                              (void**)&regExp))) {
    return 4;
  }
  /* The pattern is ASCII, so each byte becomes one wide unit. `sizeof kPattern` counts the
     terminator as well. */
  wchar_t pattern[sizeof kPattern];
  MultiByteToWideChar(CP_ACP, 0, kPattern, -1, pattern, sizeof kPattern);
  VARIANT text;
  V_VT(&text) = VT_BSTR;
  V_BSTR(&text) = SysAllocString(pattern);
  Put(regExp, L"IgnoreCase", Boolean(TRUE));
  Put(regExp, L"Multiline", Boolean(FALSE));
  Put(regExp, L"Global", Boolean(TRUE));
  Put(regExp, L"Pattern", text);
  VariantClear(&text);

  VARIANT argument, matchesResult, count;
  V_VT(&argument) = VT_BSTR;
  V_BSTR(&argument) = subject;
  IDispatch* matches = Get(regExp, L"Execute", &argument, 1, &matchesResult);
  Get(matches, L"Count", NULL, 0, &count);
  /* Count is converted in place so that V_I4 can read it whatever variant type it came back as. */
  VariantChangeType(&count, &count, 0, VT_I4);

  size_t capacity = 1 << 20, used = 0;
  char* out = malloc(capacity);
  for (long i = 0; i < V_I4(&count); ++i) {
    VARIANT index = Index(i), matchResult, groupsResult;
    IDispatch* match = Get(matches, L"Item", &index, 1, &matchResult);
    IDispatch* groups = Get(match, L"SubMatches", NULL, 0, &groupsResult);
    for (long g = 0; g < 4; ++g) {
      VARIANT group = Index(g), cell;
      Get(groups, L"Item", &group, 1, &cell);
      if (V_VT(&cell) == VT_BSTR) {
        int bytes = WideCharToMultiByte(CP_UTF8, 0, V_BSTR(&cell), (int)SysStringLen(V_BSTR(&cell)),
                                        NULL, 0, NULL, NULL);
        while (capacity - used < (size_t)bytes + 2) out = realloc(out, capacity *= 2);
        used += WideCharToMultiByte(CP_UTF8, 0, V_BSTR(&cell), (int)SysStringLen(V_BSTR(&cell)),
                                    out + used, bytes, NULL, NULL);
      }
      /* The tab or line feed is written even when a group is not a string, so every row keeps
         exactly four columns. */
      out[used++] = g < 3 ? '\t' : '\n';
      VariantClear(&cell);
    }
    VariantClear(&groupsResult);
    VariantClear(&matchResult);
  }
  /* The output carries no terminator; exactly `used` bytes are written. */
  fwrite(out, 1, used, stdout);
  VariantClear(&matchesResult);
  regExp->lpVtbl->Release(regExp);
  SysFreeString(subject);
  CoUninitialize();
  return 0;
}
