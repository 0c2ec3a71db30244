/*
 * Adds the product's own menus and toolbar buttons to the frame built by TfrmPrincipalPai. Each
 * entry opens its register by window name through RegistroJanelas. The CRUDs and Administração
 * menus start hidden. Only AtualizaMenus shows them: it runs from FormCreate, and again after a
 * login that leaves the session logged in.
 */
#include "app/principal.h"

#include "data/administracao.h"
#include "ui/fabrica.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

TfrmPrincipal::TfrmPrincipal(const QStringList &argumentos, QWidget *parent) : TfrmPrincipalPai(argumentos, parent)
{
    // The menus must exist before FormCreate, because FormCreate calls AtualizaMenus, which
    // dereferences mnuCRUDs and mnuAdministracao. Calling FormCreate here rather than from the
    // base constructor also makes its virtual calls reach this class's AtualizaMenus and
    // FormResize.
    montaCadastros();
    FormCreate();
}

void TfrmPrincipal::montaCadastros()
{
    mnuCadastro = new QMenu(QStringLiteral("Cadastro"), this);
    mnuCadastro->setObjectName(QStringLiteral("Cadastro1"));
    // Inserted before Ferramentas. After montaAdministracao and the Ovrin menu, the bar reads
    // Programa, Cadastro, Administração, Ferramentas, Ovrin, Janela, Ajuda. The number passed to
    // item goes to DefineOperacao along with the action.
    menuBar()->insertMenu(mnuFerramentas->menuAction(), mnuCadastro);
    connect(item(mnuCadastro, QStringLiteral("Planejamento1"), QStringLiteral("Planejamento"), 114000010,
                 QStringLiteral("Cadastro de Planejamento"), QStringLiteral("planejamento")),
            &QAction::triggered, this, &TfrmPrincipal::Planejamento1Click);
    connect(item(mnuCadastro, QStringLiteral("BrainStorm1"), QStringLiteral("BrainStorm"), 114000004,
                 QStringLiteral("Cadastro de BrainStorm"), QStringLiteral("brainstorm")),
            &QAction::triggered, this, &TfrmPrincipal::BrainStorm1Click);
    connect(item(mnuCadastro, QStringLiteral("PontosBrainStorm1"), QStringLiteral("Pontos BrainStorm"), 114000005,
                 QStringLiteral("Cadastro de Ponto do BrainStorm")),
            &QAction::triggered, this, &TfrmPrincipal::PontosBrainStorm1Click);
    connect(item(mnuCadastro, QStringLiteral("Objetivos1"), QStringLiteral("Objetivos"), 114000003,
                 QStringLiteral("Cadastro de Objetivos"), QStringLiteral("objetivos")),
            &QAction::triggered, this, &TfrmPrincipal::Objetivos1Click);
    connect(item(mnuCadastro, QStringLiteral("StatusdeAtividade1"), QStringLiteral("Status de Atividade"), 114000006,
                 QStringLiteral("Cadastro de Status de Atividade")),
            &QAction::triggered, this, &TfrmPrincipal::StatusdeAtividade1Click);
    connect(item(mnuCadastro, QStringLiteral("Indicadores1"), QStringLiteral("Indicadores"), 114000007,
                 QStringLiteral("Cadastro de Indicadores"), QStringLiteral("indicadores")),
            &QAction::triggered, this, &TfrmPrincipal::Indicadores1Click);

    // Registers otherwise reachable only from their plans and analyses: shown
    // where the installation says so (AtualizaMenus).
    mnuCRUDs = mnuCadastro->addMenu(QStringLiteral("CRUDs"));
    mnuCRUDs->setObjectName(QStringLiteral("CRUDs1"));
    // Stays hidden until AtualizaMenus finds a logged-in user and Administracao::MostraCRUDs
    // allows it.
    mnuCRUDs->menuAction()->setVisible(false);
    connect(item(mnuCRUDs, QStringLiteral("Atividade1"), QStringLiteral("Atividade"), 114000009,
                 QStringLiteral("Cadastro de Atividade")),
            &QAction::triggered, this, &TfrmPrincipal::Atividade1Click);
    connect(item(mnuCRUDs, QStringLiteral("PontoSWOT1"), QStringLiteral("Ponto SWOT"), 114000001,
                 QStringLiteral("Cadastro de Ponto SWOT")),
            &QAction::triggered, this, &TfrmPrincipal::PontoSWOT1Click);
    connect(item(mnuCRUDs, QStringLiteral("SWOT1"), QStringLiteral("SWOT"), 114000002,
                 QStringLiteral("Cadastro de SWOT")),
            &QAction::triggered, this, &TfrmPrincipal::SWOT1Click);

    // Called between Cadastro and Ovrin so Administração also lands just before Ferramentas, right
    // after Cadastro.
    montaAdministracao();

    mnuOvrin = new QMenu(QStringLiteral("Ovrin"), this);
    mnuOvrin->setObjectName(QStringLiteral("Ovrin1"));
    // Inserted before Janela, which puts Ovrin after Ferramentas.
    menuBar()->insertMenu(mnuJanela->menuAction(), mnuOvrin);
    connect(item(mnuOvrin, QStringLiteral("ComandosIndicadores1"), QStringLiteral("Comandos Indicadores"), 114000008,
                 QStringLiteral("Cadastros dos Comandos dos Indicadores")),
            &QAction::triggered, this, &TfrmPrincipal::ComandosIndicadores1Click);

    // Separates the frame's own buttons from the register buttons added below.
    TLB->addSeparator();
    connect(botao(QStringLiteral("btnPlanejamento"), QStringLiteral("Cadastro de Planejamento"), 114000010,
                  QStringLiteral("planejamento")),
            &QAction::triggered, this, &TfrmPrincipal::btnPlanejamentoClick);
    // The sprint button has no hint.
    QAction *sprint = botao(QStringLiteral("btnSprint"), QString(), 0, QStringLiteral("sprint"));
    // botao set the button's accessible name from the empty hint. This replaces it on the widget
    // only, so the action's tooltip and status tip stay empty. When widgetForAction returns null,
    // nothing is renamed.
    if (QWidget *w = TLB->widgetForAction(sprint))
        w->setAccessibleName(QStringLiteral("Cadastro de Sprint"));
    connect(sprint, &QAction::triggered, this, &TfrmPrincipal::btnSprintClick);
}

void TfrmPrincipal::montaAdministracao()
{
    mnuAdministracao = new QMenu(QStringLiteral("Administração"), this);
    mnuAdministracao->setObjectName(QStringLiteral("Administracao1"));
    menuBar()->insertMenu(mnuFerramentas->menuAction(), mnuAdministracao);
    // Hidden at build time; AtualizaMenus is what can make it visible.
    mnuAdministracao->menuAction()->setVisible(false);
    // Every administration entry shares this one operation code, so one permission governs the
    // whole menu.
    const int cd = Administracao::cdAdministracao;
    struct Entrada {
        const char *nome, *texto, *dica, *janela;
    };
    // An entry with a null name stands for a separator, and the table order is the menu order.
    const Entrada entradas[] = {
        {"Usuarios1", "Usuários", "Cadastro de Usuários", "TfrmCadUsuario"},
        {"GruposPermissoes1", "Grupos e Permissões", "Cadastro de Grupos e suas Permissões", "TfrmCadGrupo"},
        {nullptr, nullptr, nullptr, nullptr},
        {"Empresas1", "Empresas", "Cadastro de Empresas", "TfrmCadEmpresa"},
        {"Filiais1", "Filiais", "Cadastro de Filiais", "TfrmCadFilial"},
        {"Regionais1", "Regionais", "Cadastro de Regionais", "TfrmCadRegional"},
        {"Departamentos1", "Departamentos", "Cadastro de Departamentos", "TfrmCadDepartamento"},
        {nullptr, nullptr, nullptr, nullptr},
        {"DestinosProtocolo1", "Destinos de Protocolo", "Cadastro de Destinos de Protocolo", "TfrmCadDestino"},
        {"AssuntosProtocolo1", "Assuntos de Protocolo", "Cadastro de Assuntos de Protocolo", "TfrmCadAssunto"},
        {nullptr, nullptr, nullptr, nullptr},
        {"Parametros1", "Parâmetros", "Parâmetros do Sistema", "TfrmCadParametro"},
        {"Auditoria1", "Auditoria", "Alterações feitas na Administração", "TfrmAuditoriaAdministracao"},
        {nullptr, nullptr, nullptr, nullptr},
        {"PrimeirosPassos1", "Primeiros passos", "O que ainda falta cadastrar para começar", "TfrmPrimeirosPassos"},
    };
    for (const Entrada &e : entradas) {
        if (!e.nome) {
            mnuAdministracao->addSeparator();
            continue;
        }
        // Held in a QString captured by value, so each lambda keeps its own window name once the
        // loop moves on.
        const QString janela = QString::fromLatin1(e.janela);
        QAction *a = item(mnuAdministracao, QString::fromLatin1(e.nome), QString::fromUtf8(e.texto), cd,
                          QString::fromUtf8(e.dica));
        // The guide is a dialog over the frame, not a register.
        if (janela == QStringLiteral("TfrmPrimeirosPassos"))
            connect(a, &QAction::triggered, this, [this, janela] { RegistroJanelas::abreDialogo(janela, this, {}); });
        else
            connect(a, &QAction::triggered, this, [janela] { RegistroJanelas::abreOuAvisa(janela); });
    }
}

void TfrmPrincipal::AtualizaMenus()
{
    TGeral &s = Sessao();
    // A session flagged as logged in but with no positive user id counts as logged out, and both
    // menus are hidden.
    const bool logado = s.Logado && s.idUsuario > 0;
    mnuCRUDs->menuAction()->setVisible(logado && Administracao::MostraCRUDs());
    // Only where the installation keeps its own reference data, and only to
    // the holders of its code.
    mnuAdministracao->menuAction()->setVisible(logado && Administracao::Propria()
                                               && s.Permitido(Administracao::cdAdministracao));
}

void TfrmPrincipal::FormResize()
{
    // The background stays centred, unstretched, as wide as the client area.
    TfrmPrincipalPai::FormResize();
    // Re-applied after the base resize. The label spans the viewport from (0,0), the same area the
    // base gives it, and the base has already repositioned the corner labels.
    ImgPrincipal->setAlignment(Qt::AlignCenter);
    ImgPrincipal->setGeometry(0, 0, AreaMdi()->viewport()->width(), AreaMdi()->viewport()->height());
}

void TfrmPrincipal::Planejamento1Click()
{
    // Opens the same window name as btnPlanejamentoClick, so the menu item and the toolbar button
    // reach one register.
    RegistroJanelas::abreOuAvisa(QStringLiteral("TfrmCadPlanejamento"));
}

void TfrmPrincipal::BrainStorm1Click()
{
    RegistroJanelas::abreOuAvisa(QStringLiteral("TfrmCadBrainStorm"));
}

void TfrmPrincipal::PontosBrainStorm1Click()
{
    RegistroJanelas::abreOuAvisa(QStringLiteral("TfrmCadPontoBrainsStorm"));
}

void TfrmPrincipal::Objetivos1Click()
{
    RegistroJanelas::abreOuAvisa(QStringLiteral("TfrmCadObjetivo"));
}

void TfrmPrincipal::StatusdeAtividade1Click()
{
    RegistroJanelas::abreOuAvisa(QStringLiteral("TfrmCadStatusAtividade"));
}

void TfrmPrincipal::Indicadores1Click()
{
    RegistroJanelas::abreOuAvisa(QStringLiteral("TfrmCadIndicador"));
}

void TfrmPrincipal::Atividade1Click()
{
    RegistroJanelas::abreOuAvisa(QStringLiteral("TfrmCadAtividade"));
}

void TfrmPrincipal::PontoSWOT1Click()
{
    RegistroJanelas::abreOuAvisa(QStringLiteral("TfrmCadPontoSWOT"));
}

void TfrmPrincipal::SWOT1Click()
{
    RegistroJanelas::abreOuAvisa(QStringLiteral("TfrmCadSWOT"));
}

void TfrmPrincipal::ComandosIndicadores1Click()
{
    // The only entry of the Ovrin menu.
    RegistroJanelas::abreOuAvisa(QStringLiteral("TfrmCadComandoIndicador"));
}

void TfrmPrincipal::btnPlanejamentoClick()
{
    RegistroJanelas::abreOuAvisa(QStringLiteral("TfrmCadPlanejamento"));
}

void TfrmPrincipal::btnSprintClick()
{
    // TfrmCadSprint has no menu entry; this toolbar button is its only opener here.
    RegistroJanelas::abreOuAvisa(QStringLiteral("TfrmCadSprint"));
}
