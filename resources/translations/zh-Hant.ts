<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>關於 Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>隱藏 Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>結束 Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪下</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>拷貝</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼上</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>縮到最小</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>將全部移至最前</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>版本 %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>運用頂尖的 AI PDF 編輯器，讓您的 PDF 更強大。</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>安裝</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>正在下載…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>正在安裝…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>正在等待網路連線…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>請在網頁瀏覽器中登入網路以繼續</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>安裝成功</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo 已成功安裝，安裝程式將在 %n 秒後自動結束。</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>開始使用</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo 正在執行中。請結束 Tavo，然後按一下「%@」重試。</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>安裝錯誤</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>安裝時發生錯誤。請嘗試重新安裝以修正此問題。</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>磁碟空間不足，無法安裝 Tavo。請釋放 %@ 空間後再試一次。</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>磁碟空間不足，無法安裝 Tavo。請釋放一些空間後再試一次。</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>按一下這裡取得更多協助。</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重試</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>授權合約</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>隱私權政策</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>按一下「安裝」即表示您接受我們的%@和%@。</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>設定通路 ID</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>ID 無效</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>登入代理伺服器</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>代理伺服器 %@ 要求提供使用者名稱和密碼。</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>代理伺服器 %@ 未接受該使用者名稱和密碼。</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>無法連線至代理伺服器 %@。請檢查代理設定，然後再試一次。</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>代理伺服器 %@ 拒絕了與下載伺服器的連線。</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>無法讀取代理設定檔 %@。請檢查代理設定，然後再試一次。</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo 仍在安裝中。確定要結束嗎？</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>繼續安裝</translation>
    </message>
</context>
</TS>
