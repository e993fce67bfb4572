<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Tavo Installer에 관하여</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Tavo Installer 가리기</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Tavo Installer 종료</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>편집</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>실행 취소</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>실행 복귀</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>오려두기</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>복사하기</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>붙여넣기</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>전체 선택</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>윈도우</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>최소화</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>모두 앞으로 가져오기</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>버전 %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>최고의 AI PDF 편집기로 PDF 활용도를 높이세요.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>설치</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>다운로드 중…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>설치 중…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>네트워크 연결 대기 중…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>계속하려면 웹 브라우저에서 네트워크에 로그인하십시오</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>설치 완료</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo가 설치되었습니다. 설치 프로그램이 %n초 후에 자동으로 종료됩니다.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>시작하기</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>경고</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>현재 Tavo가 실행 중입니다. Tavo를 종료한 후 '%@'을 클릭하여 다시 시도하세요.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>계속</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>설치 오류</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>설치 중 오류가 발생했습니다. 이 문제를 해결하려면 Tavo를 다시 설치해 보세요.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Tavo를 설치할 디스크 공간이 부족합니다. %@를 확보한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Tavo를 설치할 디스크 공간이 부족합니다. 공간을 확보한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>추가 도움말을 보려면 여기를 클릭하세요.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>다시 시도</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>사용권 계약</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>개인정보 처리방침</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>'설치'를 클릭하면 %@ 및 %@에 동의하게 됩니다.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>채널 ID 설정</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>잘못된 ID</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>프록시에 로그인</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>프록시 %@에서 사용자 이름과 암호를 요청합니다.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>프록시 %@에서 사용자 이름과 암호를 허용하지 않았습니다.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>사용자 이름</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>암호</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>프록시 %@에 연결할 수 없습니다. 프록시 설정을 확인한 후 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>프록시 %@에서 다운로드 서버 연결을 거부했습니다.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>프록시 구성 파일 %@을(를) 읽을 수 없습니다. 프록시 설정을 확인한 후 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo를 아직 설치하는 중입니다. 종료하시겠습니까?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>계속 설치</translation>
    </message>
</context>
</TS>
