#ifndef N_ARG_H
#define N_ARG_H
//------------------------------------------------------------------------------
//  nArg: one typed argument of a script command.
//
//  The type is fixed by the first setter (or by Reset() from a prototype
//  letter); a later setter or getter of another type is an assertion failure,
//  which is how a script handing a wrong value type is stopped. Strings,
//  lists and matrices are owned copies.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

#include <cstdarg>

class nObject;
class matrix44;

class nArg
{
public:
    enum Type
    {
        Void = 0,
        Int = 1,
        Float = 2,
        String = 3,
        Bool = 4,
        Object = 5,
        List = 6,
        Float4 = 7,
        Matrix44 = 8,
    };

    nArg();
    nArg(const nArg& rhs);
    ~nArg();
    nArg& operator=(const nArg& rhs);

    Type GetType() const { return this->type; }
    /// free what the argument owns and make it Void
    void Clear();
    /// deep copy of another argument, type included
    void Copy(const nArg& rhs);
    /// empty value of the type a prototype letter stands for
    void Reset(char typeLetter);
    /// read one value of the current type from a variadic argument list
    void SetFromVaList(va_list* args);

    void SetI(int i);
    int GetI() const;
    void SetF(float f);
    float GetF() const;
    void SetB(bool b);
    bool GetB() const;
    /// stores a copy; null stays null
    void SetS(const char* s);
    const char* GetS() const;
    void SetO(nObject* o);
    nObject* GetO() const;
    /// takes over an array allocated with new nArg[num]
    void SetL(nArg* list, int num);
    /// the list's elements; the count goes to num
    int GetL(nArg*& list) const;
    void SetF4(const nFloat4& f4);
    const nFloat4& GetF4() const;
    void SetM44(const matrix44* m);
    const matrix44* GetM44() const;

private:
    Type type;
    union
    {
        int i;
        float f;
        bool b;
        char* s;
        nObject* o;
        nArg* l;
        nFloat4 f4;
        matrix44* m44;
    };
    int listLen;
};

#endif
