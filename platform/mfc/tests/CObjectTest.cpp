/*
 * Checks the run-time class information, the diagnostic macros and the exception macros of the
 * framework. Three small classes cover the levels of support: CShape can only be identified,
 * CCircle can also be created by its class, and CSquare can be serialised. The exception tests use
 * CCountedException, whose destructor raises g_deleted, to show exactly when an exception object
 * is freed. That counter is shared, so each test using it sets it to zero first.
 */
#include <afx.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)
 public:
  // A value other than zero, so a test can tell that the constructor ran.
  int radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape {
  DECLARE_SERIAL(CSquare)
};
// The last argument is the schema number that m_wSchema reports.
IMPLEMENT_SERIAL(CSquare, CShape, 2)

int g_deleted = 0;
class CCountedException : public CException {
 public:
  ~CCountedException() override { ++g_deleted; }
};

}  // namespace

TEST(RuntimeClass, NamesSizesAndDerivation) {
  CCircle c;
  CObject* o = &c;
  EXPECT_STREQ(o->GetRuntimeClass()->m_lpszClassName, "CCircle");
  EXPECT_EQ(o->GetRuntimeClass()->m_nObjectSize, (int)sizeof(CCircle));
  EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(o->IsKindOf(RUNTIME_CLASS(CSquare)));
  EXPECT_FALSE(o->IsKindOf(nullptr));
  EXPECT_TRUE(RUNTIME_CLASS(CSquare)->IsDerivedFrom(RUNTIME_CLASS(CShape)));
  EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CSquare)));
  // Creation by class does not bring serialisation with it; that takes the SERIAL macros.
  EXPECT_FALSE(c.IsSerializable());
  EXPECT_TRUE(CSquare().IsSerializable());
  EXPECT_EQ(RUNTIME_CLASS(CSquare)->m_wSchema, 2u);
}

TEST(RuntimeClass, CreateObjectOnlyForDynCreate) {
  CObject* o = RUNTIME_CLASS(CCircle)->CreateObject();
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_EQ(static_cast<CCircle*>(o)->radius, 7);
  delete o;
  // Classes without the DYNCREATE or SERIAL macros have no factory, so the result is null and not
  // an exception.
  EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
  EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

TEST(RuntimeClass, DynamicDowncastChecksTheClass) {
  CCircle c;
  CObject* o = &c;
  EXPECT_EQ(DYNAMIC_DOWNCAST(CCircle, o), &c);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, o), &c);
  // A failed check gives null, and so does a null input.
  EXPECT_EQ(DYNAMIC_DOWNCAST(CSquare, o), nullptr);
  CObject* none = nullptr;
  EXPECT_EQ(DYNAMIC_DOWNCAST(CCircle, none), nullptr);
  EXPECT_EQ(STATIC_DOWNCAST(CCircle, o), &c);
}

TEST(Diagnostics, ValidAddressRefusesOnlyNull) {
  int x = 0;
  EXPECT_TRUE(AfxIsValidAddress(&x, sizeof x));
  EXPECT_FALSE(AfxIsValidAddress(nullptr, 1));
  EXPECT_TRUE(AfxIsValidString(u"abc"));
  EXPECT_TRUE(AfxIsValidString("abc"));
  EXPECT_FALSE(AfxIsValidString((LPCWSTR) nullptr));
  EXPECT_FALSE(AfxIsValidString((LPCSTR) nullptr));
  int n = 0;
  // VERIFY evaluates its argument and ASSERT here does not, so n goes up once, to 1.
  VERIFY(++n);
  ASSERT(++n);  // not evaluated
  EXPECT_EQ(n, 1);
}

TEST(Exceptions, CatchMacroDeletesTheExceptionOnce) {
  g_deleted = 0;
  bool caught = false;
  TRY { throw new CCountedException(); }
  CATCH(CException, e) {
    caught = true;
    e->Delete();  // left to the end of the block
    EXPECT_EQ(g_deleted, 0);
  }
  END_CATCH
  EXPECT_TRUE(caught);
  EXPECT_EQ(g_deleted, 1);
}

TEST(Exceptions, ThrowLastPassesItOn) {
  g_deleted = 0;
  CException* outer = nullptr;
  try {
    TRY { throw new CCountedException(); }
    // Rethrows the same object and keeps the macro from deleting it, so the outer catch owns it
    // and has to call Delete().
    CATCH_ALL(e) { THROW_LAST(); }
    END_CATCH_ALL
  } catch (CException* e) {
    outer = e;
  }
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(g_deleted, 0);
  outer->Delete();
  EXPECT_EQ(g_deleted, 1);
}

TEST(Exceptions, ResourceExceptionIsASimpleExceptionWithItsMessage) {
  CException* e = nullptr;
  try {
    AfxThrowResourceException();
  } catch (CException* x) {
    e = x;
  }
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CResourceException)));
  EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CSimpleException)));
  EXPECT_FALSE(e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)));
  TCHAR buf[64];
  EXPECT_TRUE(e->GetErrorMessage(buf, 64));
  EXPECT_EQ(std::u16string(buf), u"A required resource was unavailable.");
  e->Delete();
}

TEST(Exceptions, AndCatchPicksTheMatchingClassAndMessages) {
  std::string which;
  TRY { AfxThrowInvalidArgException(); }
  // Handlers are tried in order, and this one is passed over because the class does not match.
  CATCH(CMemoryException, e) { which = "memory"; }
  AND_CATCH(CInvalidArgException, e) {
    which = "invalid";
    // Room for five characters and the terminator, so the message is cut to "The p" and the call
    // still succeeds.
    TCHAR buf[6];
    EXPECT_TRUE(e->GetErrorMessage(buf, 6));
    EXPECT_EQ(std::u16string(buf), u"The p");
  }
  END_CATCH
  EXPECT_EQ(which, "invalid");

  CException* e = nullptr;
  try {
    AfxThrowMemoryException();
  } catch (CException* x) {
    e = x;
  }
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
  EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CSimpleException)));
  e->Delete();

  CException stackOne(FALSE);  // not auto-deleted: Delete() leaves it alone
  stackOne.Delete();
  // Filled beforehand, so the last check proves that a failing GetErrorMessage empties the buffer.
  TCHAR buf[4] = u"xyz";
  EXPECT_FALSE(stackOne.GetErrorMessage(buf, 4));
  EXPECT_EQ(buf[0], 0);
}
