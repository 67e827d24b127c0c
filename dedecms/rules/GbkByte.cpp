#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& gbkByteRule()
{
    static const CheckRule rule{
        Rule::GbkByte, "gbk-byte", Severity::Warning, u"GBK 汉字的第二个字节被当作标签符号"_s,
        uR"txt(GBK 模板里有些汉字（如 淺 揮 潁）的第二个字节正好是 \ [ ] { } 之一。DedeCMS 按字节解析，
在属性里会把它当作反斜杠或括号：值被截断，或后面的引号被“转义”。

改：换一个字，或把模板存成 UTF-8。)txt"_s};
    return rule;
}
