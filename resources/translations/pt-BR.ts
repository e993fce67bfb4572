<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Sobre o Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Ocultar Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Encerrar Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Colar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar Tudo</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Janela</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Trazer Tudo para a Frente</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Versão %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Leve seus PDFs mais longe com o editor de PDF com IA definitivo.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Baixando…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Instalando…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Aguardando conexão com a rede…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Faça login na rede pelo navegador da web para continuar</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Instalação concluída</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>O Tavo foi instalado com sucesso e o instalador será fechado automaticamente em %n segundo.</numerusform>
            <numerusform>O Tavo foi instalado com sucesso e o instalador será fechado automaticamente em %n segundos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Começar</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>O Tavo está em execução. Encerre o Tavo e clique em “%@” para tentar novamente.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Erro de instalação</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Ocorreu um erro durante a instalação. Tente reinstalar o Tavo para corrigir o problema.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Não há espaço em disco suficiente para instalar o Tavo. Libere %@ e tente novamente.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Não há espaço em disco suficiente para instalar o Tavo. Libere algum espaço e tente novamente.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Clique aqui para obter mais ajuda.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Tentar novamente</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Contrato de Licença</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de Privacidade</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Ao clicar em Instalar, você aceita nosso %@ e nossa %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Definir identificador do canal</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Identificador inválido</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Entrar no proxy</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>O proxy %@ pede um nome de usuário e uma senha.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>O proxy %@ não aceitou o nome de usuário e a senha.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Nome de usuário</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Senha</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Não foi possível acessar o proxy %@. Verifique as configurações do proxy e tente novamente.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>O proxy %@ recusou a conexão com o servidor de download.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Não foi possível ler o arquivo de configuração do proxy %@. Verifique as configurações do proxy e tente novamente.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>O Tavo ainda está sendo instalado. Tem certeza de que deseja sair?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Continuar instalação</translation>
    </message>
</context>
</TS>
