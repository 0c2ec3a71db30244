#pragma once
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QVariant;
class QWidget;
class TProcedimento;

// What the SWOT point register and the point dialog share: the point's
// fields, the lookup lists, the procedure parameters and the point's branch
// list.
//
// The branch list is a plain QTreeWidget of checkable rows (key in
// Qt::UserRole), ticked rows bold in teal; `todas` lists every branch with the
// point's ticked, otherwise only the point's. Reloading keeps the ticks the
// user changed and has not saved yet.
namespace PontoSWOT {

// The point's fields, a base of both windows (as a form class made by uic
// would be). Each window adds its own field for the analysis (a list of
// analyses in the register, the analysis' name, read-only, in the dialog)
// and puts it after CmbObjetivo in the tab order.
struct TCampos {
    // Keys of the point as last shown (or given, to preselect).
    int idTipoSWOT = 0;
    int idObjetivo = 0;
    int idSWOT = 0;

    QLineEdit *edtDsPonto = nullptr;
    QPlainTextEdit *mmoDsJustificativa = nullptr;
    QPlainTextEdit *mmoDsEspecificidade = nullptr;
    QComboBox *CmbTipoSWOT = nullptr;
    QComboBox *CmbObjetivo = nullptr;
    QCheckBox *chbFlAprovado = nullptr;
    QLabel *lblUsuarioCadatroEData = nullptr; // bold, empty

    // Creates the fields on `pagina`, in the order above (the tab order).
    void CriaCamposPonto(QWidget *pagina);
    // A lookup list of the point's kind (28 characters wide at least).
    static QComboBox *NovaLista(QWidget *pagina, const QString &nome);
    // The grid of `pagina` (margins 10, columns 1 and 3 stretched) with
    // "Ponto", "Justificativa", "Especificidade" and "Tipo SWOT" | "Objetivo"
    // from row `linha` on; the caller places the rest.
    QGridLayout *DispoeCamposPonto(QWidget *pagina, int linha);
    // The fields and the three keys from a row of vltPontoSWOT with the
    // registering user's nmUsuario (`campo` reads one column of it).
    void MostraPonto(const std::function<QVariant(const QString &)> &campo);
    // The inputs of the point's procedure (see DeclaraParametros) from the
    // fields, for the analysis `idAnalise`.
    void ParametrosPonto(TProcedimento &sp, int idAnalise) const;
};

// " -- SELECIONE O TIPO SWOT -- " + the types; " -- SELECIONE O OBJETIVO -- "
// + every objective; " -- SELECIONE O SWOT -- " + the analyses. The entry of
// `chave` is chosen when it is at least 1, else the first.
void MontaTipos(QComboBox *cbb, int chave);
void MontaObjetivos(QComboBox *cbb, int chave);
void MontaAnalises(QComboBox *cbb, int chave);

// The inputs of SPIvltPontoSWOT / SPUvltPontoSWOT (the key is the caller's):
// stamped with the server's time and the logged-in user.
void DeclaraParametros(TProcedimento &sp);

// "Cadastrado por: <nome> | Em: dd/MM/yyyy HH:mm:ss"
QString TextoCadastro(const QString &nmUsuario, const QVariant &dtRegistro);

// The branch list.
void PreparaLista(QTreeWidget *lista);
void CarregaFiliais(QTreeWidget *lista, int idPontoSWOT, bool todas);
void MarcaTodas(QTreeWidget *lista, bool marcar);
QList<int> FiliaisMarcadas(const QTreeWidget *lista);
// The point's links replaced by `filiais`: inside the caller's transaction
// when one is open, else in one of its own. Raises ErroBanco on any refusal.
void GravaFiliais(int idPontoSWOT, const QList<int> &filiais);

// Bold teal for ticked rows (the look of every SWOT list).
void DestacaMarcados(QTreeWidget *lista);

} // namespace PontoSWOT
