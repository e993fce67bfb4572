<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Tavo Installer について</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Tavo Installer を非表示</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Tavo Installer を終了</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>取り消す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直す</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>カット</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>ペースト</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>ウインドウ</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>すべてを手前に移動</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>バージョン %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>究極のAI PDFエディターで、PDFをもっとパワフルに。</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>インストール</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>ダウンロード中…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>インストール中…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>ネットワーク接続を待機中…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>続行するには、Webブラウザでネットワークにサインインしてください</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>インストールが完了しました</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavoのインストールが完了しました。インストーラーは%n秒後に自動的に終了します。</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>はじめる</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavoは現在実行中です。Tavoを終了してから「%@」をクリックして再試行してください。</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>続ける</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>インストールエラー</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>インストール中にエラーが発生しました。Tavoを再インストールして問題を解決してください。</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Tavoをインストールするためのディスク容量が足りません。%@の空き容量を確保してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Tavoをインストールするためのディスク容量が足りません。空き容量を確保してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>詳しいヘルプはこちらをクリックしてください。</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>使用許諾契約</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>プライバシーポリシー</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>「インストール」をクリックすると、%@および%@に同意したものとみなされます。</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>チャネルIDを設定</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>無効なID</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>プロキシにサインイン</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>プロキシ %@ がユーザ名とパスワードを求めています。</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>プロキシ %@ はユーザ名とパスワードを受け入れませんでした。</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>ユーザ名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>サインイン</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>プロキシ %@ に接続できません。プロキシ設定を確認して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>プロキシ %@ がダウンロードサーバへの接続を拒否しました。</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>プロキシ設定ファイル %@ を読み込めません。プロキシ設定を確認して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavoのインストール中です。終了してもよろしいですか？</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>インストールを続ける</translation>
    </message>
</context>
</TS>
