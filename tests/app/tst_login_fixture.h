/*
 * Fixes the session clock and fills the test database through one SQL script whose password
 * placeholders are filled with quoted digests, then offers helpers that store a one-colour PNG as
 * a company picture and type text into a widget. monta must run first on a given TAmbienteTeste,
 * since the other helpers write into the database it has set up. data and digesto return text
 * already wrapped in single quotes, so their results go straight into SQL as literals.
 */
#pragma once
// A small world for the login and password tests: two companies, four
// branches (one deactivated), users in every state the login checks, one
// employee schedule (Monday to Friday, 08:00-18:00) and the password
// parameters. The clock is fixed on Wednesday 12/06/2024 10:00.
#include "ambiente.h"

#include "data/consulta.h"
#include "data/geral.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QTest>
#include <QString>

namespace Fixture {

// Carla's dtVencimentoSenha (2024-06-11 09:00) and the dtInativo of Davi and Elisa all fall before
// this moment.
inline const QDateTime kAgora(QDate(2024, 6, 12), QTime(10, 0));

// Users and their passwords.
inline const QString kSenhaAna = QStringLiteral("Senha@123");
// monta stores this password's digest lowercased, so Bruno's stored digest can differ in case from
// what TGeral::DigestoSenha returns.
inline const QString kSenhaBruno = QStringLiteral("abc123");
inline const QString kSenhaCarla = QStringLiteral("Velha#01");
// Shared by davi, elisa, gil, hugo and iris through the %4 placeholder.
inline const QString kSenhaOutros = QStringLiteral("outra-1");

// Quoted SQL date literal with milliseconds, e.g. kAgora gives '2024-06-12 10:00:00.000', the same
// form as the dates written in monta.
inline QString data(const QDateTime &d)
{
    return QStringLiteral("'") + d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral("'");
}

// Wraps the digest in single quotes so it can replace a %n placeholder as a complete SQL literal.
inline QString digesto(const QString &senha)
{
    return QStringLiteral("'") + TGeral::DigestoSenha(senha) + QStringLiteral("'");
}

inline void monta(TAmbienteTeste &amb)
{
    // Set before the inserts so every date check in the tests compares against kAgora rather than
    // the real time.
    amb.sessao().relogio().fixa(kAgora);
    // arg fills %1 to %4 in order with Ana's, Bruno's, Carla's and the shared digests; fabio gets
    // NULL instead of a digest and gil has no idFilial. INSERT OR REPLACE overwrites any parameter
    // rows already holding ids 9301 and 9302.
    amb.sql(QStringLiteral(R"(
INSERT INTO tbgEmpresa (idEmpresa, nmFantasia) VALUES (1, 'DUROR'), (2, 'MARVESSA');
INSERT INTO tbgFilial (idFilial, nmFilial, idEmpresa, flDesativada, idFilialAdministrativa) VALUES
  (10, 'Central', 1, 0, 10), (11, 'Norte', 1, 0, 10), (20, 'Porto', 2, NULL, 20), (21, 'Antiga', 2, 1, 20);
INSERT INTO tbgDepartamento (idDepartamento, nmDepartamento) VALUES (3, 'Planejamento');
INSERT INTO tbgPessoa (idPessoa, nmPessoa, cdCPF) VALUES
  (1, 'Ana Admin ', '52998224725'), (2, 'Bruno Comum', NULL), (3, 'Carla Expirada', NULL),
  (4, 'Davi Desativado', NULL), (5, 'Elisa Ferias', NULL), (6, 'Fabio Sem Senha', NULL),
  (7, 'Gil Uma Filial', NULL), (8, 'Hugo Sem Vinculo', NULL), (9, 'Iris Sem Horario', NULL);
INSERT INTO segUsuario (idPessoa, nmLogin, dsSenha, idFilial, idDepartamento, dtInativo, dtVencimentoSenha) VALUES
  (1, 'ana',   %1, 11, 3, NULL, NULL),
  (2, 'bruno', %2, 10, NULL, NULL, NULL),
  (3, 'carla', %3, 10, NULL, NULL, '2024-06-11 09:00:00.000'),
  (4, 'davi',  %4, 10, NULL, '2024-03-01 00:00:00.000', NULL),
  (5, 'elisa', %4, 10, NULL, '2024-05-01 00:00:00.000', NULL),
  (6, 'fabio', NULL, 10, NULL, NULL, NULL),
  (7, 'gil',   %4, NULL, NULL, NULL, NULL),
  (8, 'hugo',  %4, 10, NULL, NULL, NULL),
  (9, 'iris',  %4, 10, NULL, NULL, NULL);
INSERT INTO segVisibilidadeFilial (idUsuario, idFilial) VALUES
  (1, 10), (1, 11), (1, 20), (2, 10), (2, 20), (3, 10), (4, 10), (5, 10), (6, 10),
  (7, 20), (7, 21), (8, 10), (9, 10);
INSERT INTO tbgHorarioDeTrabalho (idHorarioDeTrabalho, nmHorarioDeTrabalho, flSegunda, flTerca, flQuarta, flQuinta,
  flSexta, dsHoraIniSegunda, dsHoraFimSegunda, dsHoraIniTerca, dsHoraFimTerca, dsHoraIniQuarta, dsHoraFimQuarta,
  dsHoraIniQuinta, dsHoraFimQuinta, dsHoraIniSexta, dsHoraFimSexta)
  VALUES (1, 'Comercial', 1, 1, 1, 1, 1, '08:00', '18:00', '08:00', '18:00', '08:00', '18:00', '08:00', '18:00',
          '08:00', '17:00');
INSERT INTO dbFolha.folFuncionario (idFuncionario, nmFuncionario, idHorarioDeTrabalho, idFilial) VALUES
  (100, 'Ana Admin', 1, 11), (105, 'Elisa Ferias', NULL, 10), (109, 'Iris Sem Horario', NULL, 10);
INSERT INTO dbFolha.folCarreira (idCarreira, idFuncionario, idCargo, idCargoNivel, flExigeHorarioExpediente, idUsuario,
  idHorarioDeTrabalho, idFilial) VALUES
  (1, 100, 5, 1, 1, 1, 1, 11), (2, 100, 7, 2, 1, 1, 1, 11),
  (3, 105, 4, 1, 0, 5, NULL, 10),
  (4, 109, 4, 1, 1, 9, NULL, 10);
INSERT INTO cntParametro (idParametro, nmParametro, vlBoolean) VALUES (8915, 'USUARIO EXIGE FUNCIONARIO', 0);
INSERT OR REPLACE INTO cntParametro (idParametro, nmParametro, vlInteger) VALUES
  (9301, 'SENHA - Nivel de Complexidade', 2), (9302, 'SENHA - Tamanho Minimo', 6);
)")
                .arg(digesto(kSenhaAna), digesto(kSenhaBruno).toLower(), digesto(kSenhaCarla), digesto(kSenhaOutros)));
}

// A tiny PNG of one colour, as a company picture.
inline QByteArray figura(const QColor &cor)
{
    // An 8x8 RGB32 image; the size only needs to give a valid, small PNG.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray bytes;
    // The buffer writes into bytes, so it must be opened for writing before save or nothing is
    // stored.
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// A company picture row of segImagemSistemas.
inline void imagem(const QString &empresa, const QByteArray &bytes)
{
    // The picture goes in as a bound value, so the raw PNG bytes need no escaping inside the SQL
    // text.
    TConsulta q(QStringLiteral("INSERT INTO segImagemSistemas (imgLogin, nmFantasiaEmpresa) VALUES (:img, :nome)"));
    q.bind(QStringLiteral("img"), bytes).bind(QStringLiteral("nome"), empresa);
    q.executa();
}

// Types text into a widget key by key; letters outside ASCII arrive as the
// text of a key the keyboard has no code for.
inline void digita(QWidget *w, const QString &texto)
{
    // Iterates by UTF-16 unit, so a character outside the BMP is sent as two separate unknown-key
    // events, one for each surrogate.
    for (const QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace Fixture
