#include "dedecms/rules/Rules.h"

using namespace Qt::Literals::StringLiterals;

const CheckRule& unknownAddfieldRule()
{
    static const CheckRule rule{
        Rule::UnknownAddfield, "unknown-addfield", Severity::Warning,
        u"addfields 里的字段不在模型附加表里"_s,
        uR"txt(arclist 的 addfields 指定从频道模型附加表里多取哪些字段；名字不在这个模型的附加表里时
SQL 出错，整个列表什么也不输出。默认模型（文章 1、图集 2、软件 3、商品 6、分类信息 -8 等）
的字段可以核对，自定义模型的字段只有站点的数据库知道，不检查。

例：{dede:arclist channelid='6' addfields='jinqiu'}…{/dede:arclist}（商品模型没有 jinqiu）
改：addfields='price,trueprice'，或在后台给模型添加这个字段。)txt"_s};
    return rule;
}
