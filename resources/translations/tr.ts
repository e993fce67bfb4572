<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr_TR" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Tavo Installer Hakkında</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Tavo Installer'ı Gizle</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Tavo Installer'dan Çık</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Düzen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Geri Al</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Yinele</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Kes</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopyala</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Yapıştır</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Sil</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tümünü Seç</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Pencere</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Küçült</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Tümünü Öne Getir</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Sürüm %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>PDF'lerinizi en gelişmiş yapay zekâ destekli PDF düzenleyiciyle güçlendirin.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Yükle</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>İndiriliyor…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Yükleniyor…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Ağ bağlantısı bekleniyor…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Devam etmek için web tarayıcınızda ağda oturum açın</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Yükleme Başarılı</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo başarıyla yüklendi. Yükleyici %n saniye sonra otomatik olarak kapanacak.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Başla</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Uyarı</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo şu anda çalışıyor. Lütfen Tavo'dan çıkın ve yeniden denemek için “%@” düğmesine tıklayın.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Devam</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Çık</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Yükleme Hatası</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Yükleme sırasında bir hata oluştu. Bu sorunu gidermek için Tavo'yu yeniden yüklemeyi deneyin.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Tavo'yu yüklemek için yeterli disk alanı yok. %@ boş alan açın ve yeniden deneyin.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Tavo'yu yüklemek için yeterli disk alanı yok. Biraz yer açın ve yeniden deneyin.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Ek yardım için buraya tıklayın.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Yeniden Dene</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Lisans Sözleşmesi</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Gizlilik Politikası</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Yükle'ye tıklayarak %@ ve %@ belgelerini kabul etmiş olursunuz.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Kanal Kimliğini Ayarla</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Tamam</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Geçersiz Kimlik</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Proxy'de oturum aç</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>%@ proxy sunucusu bir kullanıcı adı ve parola istiyor.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>%@ proxy sunucusu kullanıcı adını ve parolayı kabul etmedi.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Kullanıcı Adı</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Parola</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Oturum Aç</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>%@ proxy sunucusuna ulaşılamıyor. Proxy ayarlarını denetleyip yeniden deneyin.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>%@ proxy sunucusu indirme sunucusuna bağlantıyı reddetti.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>%@ proxy yapılandırma dosyası okunamadı. Proxy ayarlarını denetleyip yeniden deneyin.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo hâlâ yükleniyor. Çıkmak istediğinizden emin misiniz?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Yüklemeye Devam Et</translation>
    </message>
</context>
</TS>
