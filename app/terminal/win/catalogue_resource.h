// Resource identifiers shared by zerulin-query.rc and the code that loads them.
#pragma once

// The compiled catalogue of Simplified Chinese (po/zh_CN.po), an RCDATA resource.
#define IDR_ZH_CN_CATALOGUE 101
