#pragma once
#include <QString>

#include <functional>
#include <initializer_list>

class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Small pieces of the program's forms and dialogs.

// The blue title over a page's list (15 pixels, rgb(0, 96, 191)).
QLabel *TituloPagina(const QString &texto, QWidget *pai);

// The bold label "lblUsuarioCadatroEData" that tells who saved the record and when.
QLabel *RotuloDoCadastro(QWidget *pai, const QString &texto = {});

// A lookup list filled by `sql` (key column `chave`, text column `texto`)
// after the placeholder entry `primeiro` (key 0), with the entry of
// `escolhida` chosen when it is at least 1 and listed, else the placeholder.
// No signal of the list is sent while it is filled.
void MontaEscolha(QComboBox *cbb, const QString &primeiro, const QString &sql, const QString &chave,
                  const QString &texto, int escolhida);

// Lists that must have an entry chosen past their placeholder (index above 0).
struct TEscolhaExigida {
    QComboBox *lista;
    QString mensagem;
};
// True when every list has one. Otherwise, for the first that has not: its
// message shown as an error, `mostraPagina` (when given) to bring its page
// forward, the focus on the list; false.
bool ExigeEscolhas(std::initializer_list<TEscolhaExigida> exigidas, const std::function<void()> &mostraPagina = {});

// The user finder over `janela`: a user chosen there becomes `idUsuario`,
// with the name in `campo`; cancelled, nothing changes (false).
bool EscolheUsuario(QWidget *janela, int &idUsuario, QLineEdit *campo);

// The font colour of a plan point by its type's name (exact match): green,
// blue, orange-red or purple; an invalid colour for any other type.
QColor CorDoTipoPonto(const QString &tipo);

// Makes `item` of `lista` the current, selected and visible row and gives the
// list the focus; nothing when `item` is null.
void SelecionaLinha(QTreeWidget *lista, QTreeWidgetItem *item);

// What leaving a filter box does to what was typed in it.
enum class TSaidaDoFiltro { MantemTexto, Esvazia };

// The hint of a filter box (a box whose text filters a list): shown as Qt's
// placeholder, so the hint is never the box's text and whatever is typed
// filters, wherever the focus was when the hint came back. Entering the box
// (a click, Tab, setFocus) empties it; leaving it empties it too with
// `TSaidaDoFiltro::Esvazia`. Another window taking or giving back the
// activation, a popup or the menu bar is neither entering nor leaving.
// Bringing the hint back from code is `caixa->clear()`.
void DicaDoFiltro(QLineEdit *caixa, const QString &dica, TSaidaDoFiltro saida);
