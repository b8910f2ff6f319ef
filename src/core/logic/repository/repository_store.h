#pragma once

class StoreHelper;

// The store helper the repositories open their collections through: the one registered in the
// service locator (tests register their own), else the process's.
class RepositoryStore
{
public:
    static StoreHelper &helper();
};
