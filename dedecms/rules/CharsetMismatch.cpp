#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& charsetMismatchRule()
{
    static const CheckRule rule{
        Rule::CharsetMismatch, "charset-mismatch", Severity::Warning,
        u"meta 声明的编码和文件编码不一致"_s,
        uR"txt(DedeCMS 把模板的字节原样输出，浏览器按 <meta charset> 解码。文件存成 UTF-8 而 meta 写
gb2312（或者反过来）时，页面上的中文全是乱码。

例：UTF-8 文件里的 <meta charset="gb2312">
改：让 meta 和文件编码一致（改 meta，或用编辑器把文件另存为对应编码）。)txt"_s};
    return rule;
}
