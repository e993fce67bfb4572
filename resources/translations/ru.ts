<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>О программе Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Скрыть Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Завершить Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Скопировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Окно</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Все окна — на передний план</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Версия %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Раскройте возможности своих PDF с лучшим PDF-редактором на базе ИИ.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Установить</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Загрузка…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Установка…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Ожидание сети…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Чтобы продолжить, войдите в сеть через веб-браузер</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Установка завершена</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo успешно установлен. Установщик закроется автоматически через %n секунду.</numerusform>
            <numerusform>Tavo успешно установлен. Установщик закроется автоматически через %n секунды.</numerusform>
            <numerusform>Tavo успешно установлен. Установщик закроется автоматически через %n секунд.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo сейчас запущен. Закройте Tavo и нажмите «%@», чтобы повторить попытку.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Ошибка установки</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Во время установки произошла ошибка. Чтобы устранить проблему, попробуйте переустановить Tavo.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Недостаточно места на диске для установки Tavo. Освободите %@ и повторите попытку.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Недостаточно места на диске для установки Tavo. Освободите место и повторите попытку.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Нажмите здесь, чтобы получить дополнительную помощь.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Лицензионное соглашение</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Политика конфиденциальности</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Нажимая «Установить», вы соглашаетесь с документами «%@» и «%@».</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Задать идентификатор канала</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Недопустимый идентификатор</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Вход на прокси-сервер</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Прокси-сервер %@ запрашивает имя пользователя и пароль.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Прокси-сервер %@ не принял имя пользователя и пароль.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Прокси-сервер %@ недоступен. Проверьте настройки прокси и повторите попытку.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Прокси-сервер %@ отклонил подключение к серверу загрузки.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Не удалось прочитать файл настройки прокси %@. Проверьте настройки прокси и повторите попытку.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Установка Tavo ещё не завершена. Вы действительно хотите выйти?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Продолжить установку</translation>
    </message>
</context>
</TS>
