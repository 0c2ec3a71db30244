#pragma once
#include "ui/cadporchave.h"
#include "ui/cadspmestredetalhe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TDataEdit;
class TListaVinculos;

// "Cadastro de Atividade": the plain register of activities (name,
// description, dates, plan, objective, status). Code, superior activity and
// progress belong to the activity editor and are kept as stored. The detail
// pages "Filiais", "Indicadores" and "Usuários" tick the activity's links,
// each saved by its own "&Gravar" (a replace-all save in one transaction).
// The objective list offers the objectives of the chosen plan only.
class TfrmCadAtividade : public TCadPorChave<TfrmCad_SPMestreDetalhe> {
    Q_OBJECT
public:
    explicit TfrmCadAtividade(QWidget *parent = nullptr);

    enum Codigo { cdInclui = 103027020, cdAltera = 103027021, cdExclui = 103027022, cdAlteraDatas = 103027023 };

    int idPlanejamento = 0, idObjetivo = 0, idStatusAtividade = 0;

    // Page "Atividade"
    QLineEdit *edtNmAtividade = nullptr;
    QPlainTextEdit *mmoDsAtividade = nullptr;
    TDataEdit *edtDtInicioPrevisto = nullptr, *edtDtFimPrevisto = nullptr, *edtDtInicioReal = nullptr,
              *edtDtFimReal = nullptr;
    QComboBox *CmbPlanejamento = nullptr, *CmbObjetivo = nullptr, *CmbStatusAtividade = nullptr;
    QToolButton *btnPlanejamento = nullptr, *btnObjetivo = nullptr, *btnStatusAtividade = nullptr;
    QLabel *lblUsuarioCadatroEData = nullptr;

    // Detail pages
    QWidget *tbsFiliais = nullptr, *tbsIndicadores = nullptr, *tbsUsuarios = nullptr;
    TListaVinculos *lsvAtividadeFilial = nullptr, *lsvAtividadeIndicador = nullptr, *lsvAtividadeUsuario = nullptr;
    QCheckBox *chbExibirFiliais = nullptr, *chbMarcarFiliais = nullptr;
    QCheckBox *chbExibirIndicadores = nullptr, *chbMarcarIndicadores = nullptr;
    QCheckBox *chbExibirUsuarios = nullptr, *chbMarcarUsuarios = nullptr;
    QPushButton *btnGravarFiliais = nullptr, *btnGravarIndicadores = nullptr, *btnGravarUsuarios = nullptr;
    QPushButton *btnTornarResponsavel = nullptr;

    void MontaAtividadeFilial();
    void MontaAtividadeIndicador();
    void MontaAtividadeUsuario();
    void MontaPlanejamentos();
    void MontaObjetivos();
    void MontaStatus();

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtGravaClick() override;
    void btnGravarFiliaisClick();
    void btnGravarIndicadoresClick();
    void btnGravarUsuariosClick();
    void btnTornarResponsavelClick();
    void btnPlanejamentoClick();
    void btnObjetivoClick();
    void btnStatusAtividadeClick();

protected:
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;
    QString TabelaDoRegistro() const override { return QStringLiteral("vltAtividade"); }

private:
    void montaPaginaAtividade();
    QWidget *montaPaginaVinculos(const QString &nome, const QString &aba, const QString &titulo,
                                 TListaVinculos *&lista, const QStringList &colunas, QCheckBox *&exibir,
                                 const QString &textoExibir, QCheckBox *&marcar, const QString &textoMarcar,
                                 QPushButton *&gravar);
    void declaraParametros();
    void paginaMostrada();
    bool chaveValida() const;
    void recusa(const QString &mensagem, QWidget *foco);
    int progressoGravado() const;
};
