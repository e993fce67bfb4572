<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Про Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Сховати Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Вийти з Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Редагування</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Відмінити</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторити</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вирізати</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копіювати</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставити</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Вибрати все</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Вікно</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Згорнути</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Усі на передній план</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Версія %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Розкрийте можливості своїх PDF з найкращим PDF-редактором на основі ШІ.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Встановити</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Завантаження…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Встановлення…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Очікування мережі…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Щоб продовжити, увійдіть у мережу через веб-браузер</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Встановлення завершено</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo успішно встановлено. Програма встановлення автоматично закриється через %n секунду.</numerusform>
            <numerusform>Tavo успішно встановлено. Програма встановлення автоматично закриється через %n секунди.</numerusform>
            <numerusform>Tavo успішно встановлено. Програма встановлення автоматично закриється через %n секунд.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Почати</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Увага</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo зараз запущено. Закрийте Tavo й натисніть «%@», щоб повторити спробу.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продовжити</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Вийти</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Помилка встановлення</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Під час встановлення сталася помилка. Щоб усунути проблему, спробуйте перевстановити Tavo.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Недостатньо місця на диску для встановлення Tavo. Звільніть %@ і спробуйте ще раз.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Недостатньо місця на диску для встановлення Tavo. Звільніть місце і спробуйте ще раз.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Натисніть тут, щоб отримати додаткову допомогу.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторити</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Ліцензійна угода</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Політика конфіденційності</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Натискаючи «Встановити», ви погоджуєтеся з документами «%@» і «%@».</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Задати ідентифікатор каналу</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Недійсний ідентифікатор</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Вхід на проксі-сервер</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Проксі-сервер %@ запитує ім’я користувача та пароль.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Проксі-сервер %@ не прийняв ім’я користувача та пароль.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Ім’я користувача</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Увійти</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Проксі-сервер %@ недоступний. Перевірте налаштування проксі та спробуйте ще раз.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Проксі-сервер %@ відхилив з’єднання із сервером завантаження.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Не вдалося прочитати файл конфігурації проксі %@. Перевірте налаштування проксі та спробуйте ще раз.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Встановлення Tavo ще триває. Ви дійсно бажаєте вийти?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Продовжити встановлення</translation>
    </message>
</context>
</TS>
