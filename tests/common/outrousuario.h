#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class QDialog;
class TAmbienteTeste;

// Another instance of the program on the test's database: a connection of
// its own to the same files, opened as the program opens one (attached
// databases, the engine's functions), that writes between two steps of a
// window the test drives. Each statement commits at once.
class TOutroUsuario {
public:
    explicit TOutroUsuario(TAmbienteTeste &amb);
    ~TOutroUsuario();
    TOutroUsuario(const TOutroUsuario &) = delete;
    TOutroUsuario &operator=(const TOutroUsuario &) = delete;

    // One statement with `valores` bound by name; the number of rows it
    // changed, -1 (and a test failure) when it failed.
    int executa(const QString &sql, const QVariantMap &valores = {});

private:
    QString m_conexao;
};

// Two instances on one record, as an editor that changes an existing record
// meets them. The test describes its editor (TEditorEmConflito) and runs each
// scenario of ColunaCenariosDeConflito:
//   sem outra gravação        the user's save is stored and the editor closes
//   alterado, recarregar      another user changed a column the editor writes
//                             (not the one the user typed in): the save
//                             writes nothing and asks; Yes shows the stored
//                             record, over which the next save is stored
//   alterado, manter          the same, No: the input stays and the next
//                             save is refused again
//   excluído                  another user deleted the record: nothing is
//                             written and the editor says so
struct TEditorEmConflito {
    QString tabela, chave;       // the editor's own row
    QString coluna;              // a text column the user types into
    QString outraColuna;         // a column the other user changes
    QVariant valorDoOutro;
    // The editor on record `id`, shown.
    std::function<std::unique_ptr<QDialog>(int id)> abre;
    // What the editor shows of both columns, as "coluna|outraColuna".
    std::function<QString(QDialog *)> tela;
    std::function<void(QDialog *, const QString &)> digita;
    std::function<void(QDialog *)> salva;
};
// The `_data` part: one row per scenario, column "cenario".
void ColunaCenariosDeConflito();
// Runs the scenario of the current row on record `id` (already stored).
void ExecutaCenarioDeConflito(TAmbienteTeste &amb, const TEditorEmConflito &editor, int id);
