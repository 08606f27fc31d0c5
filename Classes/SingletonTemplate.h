/// The template form of process-wide managers: a function-local static made on first use.
#pragma once

/// T derives from SingletonTemplate<T>; getInstance() builds it once, thread-safely, and it lives to exit.
template <class T>
class SingletonTemplate {
public:
    static T* getInstance() {
        static T instance;
        return &instance;
    }
    virtual ~SingletonTemplate() = default;

protected:
    SingletonTemplate() = default;
};
