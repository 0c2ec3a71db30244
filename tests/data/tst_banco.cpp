#include "ambiente.h"

#include "data/consulta.h"
#include "data/erros.h"
#include "data/procedimento.h"

#include <QtTest>

class TstBanco : public QObject {
    Q_OBJECT
private slots:
    void criaBancoVazio()
    {
        TAmbienteTeste amb({.demo = false});
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM segUsuario")).toInt(), 0);
        QVERIFY(amb.sessao().DataServidor().isValid());
    }
};

QTEST_MAIN(TstBanco)
#include "tst_banco.moc"
