#pragma once

#include <QtGlobal>

// The tags of the store's own value kinds; serializers own the tags from 16 on.
enum class ValueTag : quint8 {
    Null = 0,
    Int = 1,
    Double = 2,
    Bool = 3,
    Text = 4,
    Bytes = 5,
    IntList = 6,
    DoubleList = 7,
    BoolList = 8,
    TextList = 9,
    List = 10,
    Map = 11,
    RefList = 12,
};

// The first byte of a key.
enum class KeyKind : quint8 {
    Int = 0,
    Text = 1,
};
