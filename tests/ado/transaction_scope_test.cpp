// The transaction scope: only an explicit commit keeps the writes; every other way out undoes them.
#include "transaction_scope.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ado_test_support.h"
#include "qt_gtest.h"
#include "step_runner.h"
#include "temp_program_dir.h"

namespace {

using namespace ado;

const QString kProgramString = "PROVIDER=SQLOLEDB;Server=SQLITE;Database =empresa;UId=ADMIN;Pwd=x;";

class TransactionScopeTest : public ::testing::Test {
protected:
  void SetUp() override {
    CreateDatabase("empresa", kCompanySchema);
    cn_.Open(kProgramString);
  }
  QString Importes() const {
    return QueryRaw("empresa",
                    "SELECT group_concat(Importe, ',') FROM (SELECT Importe FROM Documentos "
                    "ORDER BY Numero)");
  }
  // Two steps that each change one document, then a third that fails.
  std::vector<runtime::Step> TwoWritesThenAFailure() {
    return {[&] { cn_.Execute("UPDATE Documentos SET Importe = 1 WHERE Numero = 10"); },
            [&] { cn_.Execute("UPDATE Documentos SET Importe = 2 WHERE Numero = 11"); },
            [&] { cn_.Execute("UPDATE Documentos SET Importe = -5 WHERE Numero = 10"); }};  // check fails
  }
  TempProgramDir dir_;
  Connection cn_;
};

TEST_F(TransactionScopeTest, CommitKeepsEveryWrite) {
  {
    TransactionScope scope(cn_);
    cn_.Execute("UPDATE Documentos SET Importe = 1 WHERE Numero = 10");
    cn_.Execute("UPDATE Documentos SET Importe = 2 WHERE Numero = 11");
    scope.Commit();
    EXPECT_TRUE(scope.Committed());
  }
  EXPECT_EQ(Importes(), "1,2");
}

TEST_F(TransactionScopeTest, AHandlerThatLeavesInTheMiddleLeavesNothing) {
  int asked = 0;
  {
    TransactionScope scope(cn_);
    std::vector<runtime::Step> steps = TwoWritesThenAFailure();
    steps.push_back([&] { scope.Commit(); });
    const runtime::StepsOutcome outcome = runtime::RunSteps(steps, [&](const runtime::RuntimeError &) {
      ++asked;
      return runtime::AnswerLeave;
    });
    // The runner returned normally: only the scope stands between this and a half-done write.
    EXPECT_TRUE(outcome.left);
    EXPECT_FALSE(scope.Committed());
  }
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Importes(), "100.5,20");
}

TEST_F(TransactionScopeTest, AnExceptionInTheMiddleLeavesNothingAndKeepsItsErrors) {
  EXPECT_THROW(
      {
        TransactionScope scope(cn_);
        for (const runtime::Step &step : TwoWritesThenAFailure()) step();
        scope.Commit();
      },
      runtime::RuntimeError);
  EXPECT_EQ(Importes(), "100.5,20");
  // The rollback did not wipe what the failing statement reported.
  ASSERT_EQ(cn_.Errors().Count(), 1);
  EXPECT_EQ(cn_.Errors().Item(0).nativeError, 547);
  // The connection is usable again: a new scope begins.
  TransactionScope again(cn_);
  again.Commit();
}

TEST_F(TransactionScopeTest, ALostAndReopenedLinkIsNoLongerTheTransaction) {
  {
    TransactionScope scope(cn_);
    cn_.Execute("UPDATE Documentos SET Importe = 1 WHERE Numero = 10");
    EXPECT_TRUE(scope.Intact());
    cn_.Close();  // what a lost link leaves behind
    EXPECT_FALSE(scope.Intact());
    cn_.Open();  // a recovery re-opens it: a new session, outside the transaction
    EXPECT_FALSE(scope.Intact());
  }  // the destructor neither throws nor touches the new session
  EXPECT_EQ(Importes(), "100.5,20");
  cn_.Execute("UPDATE Documentos SET Importe = 3 WHERE Numero = 10");
  EXPECT_EQ(Importes(), "3,20");
}

TEST_F(TransactionScopeTest, AClosedConnectionCannotBegin) {
  cn_.Close();
  EXPECT_EQ(RaisedBy([&] { TransactionScope scope(cn_); }).number, runtime::err::ObjectClosed);
}

}  // namespace
